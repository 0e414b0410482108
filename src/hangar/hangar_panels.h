#pragma once
// What the hangar asks of the detail shop and the medal book.

#include "hangar/book_manager.h"
#include "hangar/detail_manager.h"
