// libFuzzer target: the .xls reader (an OLE2 compound file holding BIFF5 or
// BIFF8) over the input's bytes.

#include "fuzzquiet.h"

#include "core/import/workbookformats.h"

#include <QByteArray>
#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WorkbookFormats::SheetSink sink(QLocale(QLocale::Ukrainian, QLocale::Ukraine), {}, 200'000);
    try {
        WorkbookFormats::readXls(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), sink);
    } catch (const WorkbookFormats::ReadError &) {
    }
    return 0;
}
