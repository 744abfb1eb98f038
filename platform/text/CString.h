#pragma once
// The layer's byte string: window texts, settings and the document are code page 932 bytes.

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(std::string_view bytes) : m_bytes(bytes) {}
    CString(const char* bytes) : m_bytes(bytes ? bytes : "") {}
    CString(std::string&& bytes) : m_bytes(std::move(bytes)) {}

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    // Zero-terminated, as Windows hands texts around.
    const char* GetString() const { return m_bytes.c_str(); }
    std::string_view View() const { return m_bytes; }
    const std::string& Bytes() const { return m_bytes; }
    // The bytes themselves, taken out of a string that is done with.
    std::string Take() && { return std::move(m_bytes); }

    CString& operator+=(std::string_view more) {
        m_bytes += more;
        return *this;
    }
    friend CString operator+(CString a, std::string_view b) { return a += b; }
    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_bytes;
};
