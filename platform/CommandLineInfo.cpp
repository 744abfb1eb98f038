/*
 * Sorts the arguments, one call each and in order, into a shell command, a file name and printer
 * names. The last call settles whether a plain file name means opening it.
 */
#include "platform/CommandLineInfo.h"

#include <string_view>

#include "platform/text/Cp932.h"

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    const std::string_view param = pszParam ? pszParam : "";
    if (bFlag) {
        // The print and DDE switches must match in case, the others need not; an unknown switch is
        // ignored.
        if (param == "pt")
            m_nShellCommand = FilePrintTo;
        else if (param == "p")
            m_nShellCommand = FilePrint;
        else if (param == "dde")
            m_nShellCommand = FileDDE;
        else if (cp932::EqualsIgnoringCase(param, "Register") ||
                 cp932::EqualsIgnoringCase(param, "Regserver"))
            m_nShellCommand = AppRegister;
        else if (cp932::EqualsIgnoringCase(param, "Unregister") ||
                 cp932::EqualsIgnoringCase(param, "Unregserver"))
            m_nShellCommand = AppUnregister;
        else if (cp932::EqualsIgnoringCase(param, "Embedding"))
            m_bRunEmbedded = TRUE;
        else if (cp932::EqualsIgnoringCase(param, "Automation"))
            m_bRunAutomated = TRUE;
    } else if (m_strFileName.empty()) {
        m_strFileName = std::string(param);
    } else if (m_nShellCommand == FilePrintTo) {
        if (m_strPrinterName.IsEmpty())
            m_strPrinterName = CString(param);
        else if (m_strDriverName.IsEmpty())
            m_strDriverName = CString(param);
        else if (m_strPortName.IsEmpty())
            m_strPortName = CString(param);
    }
    // Only a command still at FileNew becomes FileOpen: "a.txt" alone opens the file, while "a.txt
    // /p" stays FilePrint.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}
