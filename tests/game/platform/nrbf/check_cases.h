#pragma once
// The records the Mono cross-check exchanges, mirrored by tools/nrbf_check/Records.cs and
// Cases.cs: each case builds a Document from its expected record, and checks a Document (ours
// or Mono's) against it field by field through the same accessors game code uses.

#include <functional>
#include <string>
#include <vector>

#include "platform/nrbf/document.h"

namespace nrbf_check {

inline constexpr const char* kLibrary =
    "Railwright, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Case {
    std::string name;                                         // file stem
    std::function<nrbf::Document()> build;                    // our file; empty: Mono's only
    std::function<std::string(const nrbf::Document&)> check;  // "" when every field matches
};

const std::vector<Case>& Cases();

}  // namespace nrbf_check
