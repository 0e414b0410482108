/*
 * Makes a sequence core, launches it and returns a handle sharing it.
 */
#include "engine/tween/sequence.h"

namespace engine {

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::Launch(core);
    return Sequence(core);
}

}  // namespace engine
