#pragma once
// Save files on disk, through the data-file layer (engine/core/data_file.h): saving hands the
// document's bytes to the writer thread (engine/core/data_writer.h), which goes through a
// temporary file and a rename and keeps the previous file as the backup, so a crash mid-save
// leaves the previous save intact; reading keeps a damaged file aside and falls back on the
// backup.

#include <functional>
#include <string>

#include "engine/core/data_file.h"
#include "platform/nrbf/document.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/result.h"

namespace nrbf {

// Fails when the document cannot be written as bytes, or when the last write of path failed
// (this one is queued all the same). thenRemove, when given, is a data file deleted once this
// save is on disk (engine::SaveDataFile).
Status SaveFile(const std::string& path, const Document& doc, const std::string& thenRemove = {});

// Reads any file as a document (the dump tool); nothing is moved or said.
Result<Document> LoadFile(const std::string& path, const ReadOptions& options = {});

// Reads a save file of the data folder. apply maps a document into the caller's record and
// fails when the document is not one; it is called on the file and, when that fails, on the
// backup, and the record it filled last with success is the one to use. See engine::ReadDataFile
// for the states and the messages.
engine::DataFileRead ReadSaveFile(const std::string& path,
                                  const std::function<Status(const Document&)>& apply,
                                  const ReadOptions& options = {});

}  // namespace nrbf
