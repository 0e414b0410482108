#pragma once
// Save files on disk. Saving goes through a temporary file and a rename, so a crash mid-save
// leaves the previous save intact.

#include <string>

#include "platform/nrbf/document.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/result.h"

namespace nrbf {

Status SaveFile(const std::string& path, const Document& doc);
Result<Document> LoadFile(const std::string& path, const ReadOptions& options = {});

}  // namespace nrbf
