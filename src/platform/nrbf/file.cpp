/*
 * Connects the document reader and writer to files on disk. A save turns the whole document into
 * bytes before the engine layer is asked to write, so a document that cannot be written leaves the
 * file alone.
 */
#include "platform/nrbf/file.h"

#include "engine/core/data_writer.h"
#include "platform/nrbf/writer.h"

namespace nrbf {

Status SaveFile(const std::string& path, const Document& doc, const std::string& thenRemove) {
    auto bytes = Write(doc);
    if (!bytes) return Status::Fail(bytes.error() + " (" + path + ")");
    // The result tells of the previous save of this path. Ok therefore does not mean that these
    // bytes have reached the disk.
    if (!engine::SaveDataFile(path, std::move(*bytes), thenRemove))
        return Status::Fail("the last save of " + path + " failed; saving it again");
    return Status::Ok();
}

Result<Document> LoadFile(const std::string& path, const ReadOptions& options) {
    engine::FileRead file = engine::ReadRegularFile(path);
    if (file.status == engine::FileRead::Status::Missing) return Error{"cannot read " + path};
    if (file.status != engine::FileRead::Status::Ok)
        return Error{"cannot read " + path + " (" + file.error + ")"};
    auto doc = Read(file.bytes, options);
    if (!doc) return Error{doc.error() + " (" + path + ")"};
    return doc;
}

engine::DataFileRead ReadSaveFile(const std::string& path,
                                  const std::function<Status(const Document&)>& apply,
                                  const ReadOptions& options) {
    return engine::ReadDataFile(path, [&](std::span<const uint8_t> bytes) -> std::string {
        auto doc = Read(bytes, options);
        if (!doc) return doc.error();
        Status st = apply(*doc);
        // The empty string signals success to ReadDataFile, so apply must give a message whenever
        // it fails.
        return st ? std::string() : st.error();
    });
}

}  // namespace nrbf
