#include "platform/nrbf/file.h"

#include "engine/core/atomic_file.h"
#include "platform/nrbf/writer.h"

namespace nrbf {

Status SaveFile(const std::string& path, const Document& doc) {
    auto bytes = Write(doc);
    if (!bytes) return Status::Fail(bytes.error() + " (" + path + ")");
    engine::FileResult written = engine::WriteFileAtomic(path, *bytes);
    if (!written.ok) return Status::Fail(written.error);
    return Status::Ok();
}

Result<Document> LoadFile(const std::string& path, const ReadOptions& options) {
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) return Error{"cannot read " + path};
    auto doc = Read(*bytes, options);
    if (!doc) return Error{doc.error() + " (" + path + ")"};
    return doc;
}

}  // namespace nrbf
