#pragma once
// What the hangar asks of the detail shop and the medal book.

#include "engine/core/component.h"
#include "hangar/detail_manager.h"

namespace game {

class BookManager : public engine::Component {
  public:
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

}  // namespace game
