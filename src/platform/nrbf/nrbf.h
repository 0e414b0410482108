#pragma once
// Save files in the .NET binary serialization format: everything in one include.

#include "platform/nrbf/collections.h"
#include "platform/nrbf/document.h"
#include "platform/nrbf/file.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/view.h"
#include "platform/nrbf/writer.h"
