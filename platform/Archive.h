#pragma once
// The document's file while it is loaded or stored. Loading reads from the open file; storing
// collects the bytes, which the document then writes to its file in one piece. The first failure
// is kept in the archive, and the document reports it once the serialisation is done.

#include <cstdint>
#include <string>

#include "platform/file/TextFile.h"
#include "platform/text/WinTypes.h"

class CArchive {
public:
    enum class Failure {
        None,
        File,      // the file system failed; FileFailure() says how
        EndOfFile, // the file ended before its length was read
        NoMemory,
        Silent, // the user has been told already
    };

    explicit CArchive(textfile::Reader& file); // loading
    CArchive();                                // storing

    BOOL IsLoading() const { return m_file != nullptr; }
    BOOL IsStoring() const { return m_file == nullptr; }

    // The length of the file being loaded, in bytes, whatever its size.
    std::uint64_t GetFileLength() const { return m_file ? m_file->Length() : 0; }
    // Reads up to size bytes; fewer at the end of the file or after a failure.
    std::size_t Read(char* buffer, std::size_t size);
    void Write(const char* buffer, std::size_t size) { m_stored.append(buffer, size); }
    // The same for bytes made for the archive, which it takes without copying them when they
    // are the first.
    void Write(std::string&& bytes);
    // What storing collected.
    const std::string& Stored() const { return m_stored; }

    // Ends the load or store with a failure; the first one stays.
    void Abort(Failure failure);
    void Abort(const textfile::Failure& failure);
    Failure GetFailure() const { return m_failure; }
    const textfile::Failure& FileFailure() const { return m_fileFailure; }

private:
    textfile::Reader* m_file = nullptr;
    std::string m_stored;
    Failure m_failure = Failure::None;
    textfile::Failure m_fileFailure;
};
