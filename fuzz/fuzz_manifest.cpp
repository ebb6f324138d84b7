// libFuzzer target: a fetched update manifest, read and judged against the
// program's version as the update check does.

#include "fuzzquiet.h"

#include "core/update/updatecheck.h"
#include "core/update/version.h"
#include "core/util/ini.h"
#include "core/util/textcodec.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The check refuses a longer manifest before reading it.
    if (qint64(size) > Update::kManifestMaxBytes)
        return 0;
    IniFile manifest;
    manifest.parse(TextCodec::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    QString importance;
    const QString outcome = Update::evaluateManifest(manifest, &importance, Version::program());
    // A named installer must be one that can be saved and asked for as it is.
    if (!outcome.isEmpty() && outcome != Update::failedOutcome() && !Update::isSafeSetupFileName(outcome))
        __builtin_trap();
    return 0;
}
