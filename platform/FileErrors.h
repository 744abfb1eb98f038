#pragma once
// A file that could not be read or written, told once as the framework tells it: the file-error
// string of its cause (61857 to 61870), with the file's name as the file system has it.

#include <string>

#include "platform/file/TextFile.h"
#include "platform/text/WinTypes.h"

UINT FileErrorString(textfile::Cause cause);
void ReportFileError(const textfile::Failure& failure, const std::string& path);
