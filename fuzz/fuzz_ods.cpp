// libFuzzer target: the .ods reader over a package made from the input.

#include "fuzzquiet.h"

#include "fuzzpackage.h"

#include "core/import/workbookformats.h"

#include <QBuffer>
#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray package = Fuzz::packageFromInput(data, size);
    QBuffer buffer(&package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    WorkbookFormats::SheetSink sink(QLocale(QLocale::Ukrainian, QLocale::Ukraine), {}, 200'000);
    try {
        WorkbookFormats::readOds(zip, sink);
    } catch (const WorkbookFormats::ReadError &) {
    }
    return 0;
}
