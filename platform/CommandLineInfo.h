#pragma once
// The command line as the application object reads it: the shell command it asks for, the file
// it names and, for printing to a given printer, the printer's names.

#include <string>

#include "platform/text/CString.h"
#include "platform/text/WinTypes.h"

class CCommandLineInfo {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing
    };
    int m_nShellCommand = FileNew;
    std::string m_strFileName; // the system's own bytes
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    // One argument: a switch (after "-" or "/") or a plain argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
    virtual ~CCommandLineInfo() = default;
};
