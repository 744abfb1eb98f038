/*
 * Carries a document's bytes both ways: loading pulls them from the open reader, storing gathers
 * them in memory. The first failure sticks, and every later read then gives 0.
 */
#include "platform/Archive.h"

#include <variant>

CArchive::CArchive(textfile::Reader& file) : m_file(&file) {}

CArchive::CArchive() = default;

void CArchive::Write(std::string&& bytes) {
    if (m_stored.empty())
        m_stored = std::move(bytes);
    else
        m_stored += bytes;
}

std::size_t CArchive::Read(char* buffer, std::size_t size) {
    if (!m_file || m_failure != Failure::None)
        return 0;
    auto read = m_file->Read(buffer, size);
    if (const auto* failure = std::get_if<textfile::Failure>(&read)) {
        Abort(*failure);
        return 0;
    }
    return std::get<std::size_t>(read);
}

void CArchive::Abort(Failure failure) {
    if (m_failure == Failure::None)
        m_failure = failure;
}

void CArchive::Abort(const textfile::Failure& failure) {
    // A later failure must replace neither the first cause nor its file details.
    if (m_failure != Failure::None)
        return;
    m_failure = Failure::File;
    m_fileFailure = failure;
}
