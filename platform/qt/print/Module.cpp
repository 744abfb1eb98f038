// The print module's entry: the one symbol the layer looks up once it has loaded the module.

#include "platform/qt/print/QtPrinter.h"

extern "C" __attribute__((visibility("default"))) platform::qt::Printer* ranvel_new_printer() {
    return new platform::qt::QtPrinter();
}
