/*
 * Stores a network as two files and reads it back: a settings file with sizes, switches and
 * training state, and a binary file with image samples followed by weights. The settings determine
 * every length in the binary file, so both directions run the same size check and use the same
 * matrix count. Writing puts the binary file in place first and the settings second; reading goes
 * the other way, because the expected length is unknown until the settings are parsed. No state is
 * kept between calls, and a failure comes back as false plus an optional message.
 */
#include "model/network_file.h"

#include "engine/nn/mp_nn_network.h"
#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "model/buffer_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int kMaxPatch = 1024;
// A 1024 x 1024 patch with 3 channels makes 3145728 values, which fits under this limit of 4194304
// and leaves 1048576 for feature inputs.
constexpr int kMaxLayer = 1 << 22;

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// One key: absent keeps the default, present must convert.
class CKeyReader
{
public:
    // Keeps a reference to the settings object, which must outlive the reader. The getters return
    // false on failure and leave the target as it was, so calls can be chained with && and m_error
    // then names the first key that failed.
    CKeyReader(const QSettings& s, const QString& file) : m_s(s), m_file(file) {}
    bool Int(const char* key, int* v, bool required)
    {
        const QVariant value = m_s.value(QLatin1String(key));
        if (!value.isValid())
            return !required || Fail(QStringLiteral("key %1 is missing").arg(QLatin1String(key)));
        bool ok = false;
        // Parsed as 64 bits first, so that a number such as 3000000000 converts and is then
        // refused by the int range test instead of being wrapped by the cast.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX)
            return Fail(QStringLiteral("key %1 is not a whole number").arg(QLatin1String(key)));
        *v = int(n);
        return true;
    }
    // Reads an unsigned 64-bit value through a signed parse, the form in which write() stores it:
    // all bits set is kept as -1, and the cast brings back 18446744073709551615.
    bool Word(const char* key, std::uint64_t* v)
    {
        const QVariant value = m_s.value(QLatin1String(key));
        if (!value.isValid())
            return true;
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return Fail(QStringLiteral("key %1 is not a whole number").arg(QLatin1String(key)));
        *v = std::uint64_t(n);
        return true;
    }
    bool Real(const char* key, double* v)
    {
        const QVariant value = m_s.value(QLatin1String(key));
        if (!value.isValid())
            return true;
        bool ok = false;
        // Text is trimmed before conversion, as for whole numbers; a value that comes back as
        // another variant type is converted directly.
        const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
        if (!ok)
            return Fail(QStringLiteral("key %1 is not a number").arg(QLatin1String(key)));
        if (!std::isfinite(d))
            return Fail(QStringLiteral("key %1 is not a finite number").arg(QLatin1String(key)));
        *v = d;
        return true;
    }
    bool Float(const char* key, float* v)
    {
        double d = *v;
        if (!Real(key, &d))
            return false;
        // 1e39 is finite as a double but becomes infinity as a float, so the narrowed value is
        // tested again.
        if (!std::isfinite(float(d)))
            return Fail(QStringLiteral("key %1 is out of range").arg(QLatin1String(key)));
        *v = float(d);
        return true;
    }
    QString m_error;

private:
    bool Fail(const QString& text)
    {
        m_error = m_file + QStringLiteral(": ") + text;
        return false;
    }
    const QSettings& m_s;
    QString m_file;
};

// Checks the sizes; empty when they are sound. Without a complete patch the
// file holds no network: only the training pair (and, for a model slot, the
// layer sizes) is used.
QString CheckSizes(const SNetworkFileData& d)
{
    if (d.imagewidth < 0 || d.imageheight < 0 || (d.imagewidth == 0) != (d.imageheight == 0))
        return QStringLiteral("training image size %1 x %2 refused").arg(d.imagewidth).arg(d.imageheight);
    // Twelve bytes per pixel: two images with three 16-bit samples each. A 13000 x 13000 pair
    // takes 2028000000 bytes and passes, 14000 x 14000 takes 2352000000 and is refused.
    if (std::int64_t(d.imagewidth) * d.imageheight * 12 > NetworkFile::kMaxDataBytes)
        return QStringLiteral("training images too large");
    if ((d.sourcechannel != 1 && d.sourcechannel != 3) || (d.destchannel != 1 && d.destchannel != 3) ||
        (d.convolutionblurchannel != 1 && d.convolutionblurchannel != 3))
        return QStringLiteral("channel counts must be 1 or 3");
    const bool network = NetworkFile::hasNetwork(d);
    // Without a network, zero patch sides and layer sizes of -1 are legal, since these are the
    // defaults of keys a file may leave out.
    if (!network) {
        if (d.sx < 0 || d.sy < 0 || d.dx < 0 || d.dy < 0 || d.sx > kMaxPatch || d.sy > kMaxPatch ||
            d.dx > kMaxPatch || d.dy > kMaxPatch)
            return QStringLiteral("patch sizes %1 x %2 and %3 x %4 out of range 0 to %5")
                .arg(d.sx).arg(d.sy).arg(d.dx).arg(d.dy).arg(kMaxPatch);
        for (int s : {d.s1, d.s2, d.s3, d.s4, d.se})
            if (s < -1 || s > kMaxLayer)
                return QStringLiteral("layer size %1 out of range -1 to %2").arg(s).arg(kMaxLayer);
    } else {
        if (d.sx > kMaxPatch || d.sy > kMaxPatch || d.dx > kMaxPatch || d.dy > kMaxPatch)
            return QStringLiteral("patch sizes %1 x %2 and %3 x %4 out of range 1 to %5")
                .arg(d.sx).arg(d.sy).arg(d.dx).arg(d.dy).arg(kMaxPatch);
        for (int s : {d.s1, d.s2, d.s3, d.s4, d.se})
            if (s < 1 || s > kMaxLayer)
                return QStringLiteral("layer size %1 out of range 1 to %2").arg(s).arg(kMaxLayer);
    }
    std::int64_t total = 0;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t n = NetworkFile::matrixCount(d, k);
        if (n > INT_MAX)
            return QStringLiteral("weight matrix %1 too large").arg(k + 1);
        // matrixCount() gives -1 for a matrix whose layer sizes are not set; it must count as zero
        // and not lower the total.
        total += std::max<std::int64_t>(n, 0);
    }
    if (total > INT_MAX)
        return QStringLiteral("weight matrices too large");
    if (!network)
        return {};
    const std::int64_t inputs =
        NetworkFile::featureCount(d.position, d.fourier, d.gridsize, d.averages, d.convolutionblur,
                                  d.convolutionblurchannel) +
        std::int64_t(d.sx) * d.sy * d.sourcechannel;
    // The input layer must match exactly: an 8 x 8 source patch with 3 channels gives 192 values,
    // so with 10 extra features s1 must be 202.
    if (inputs != d.s1)
        return QStringLiteral("%1 inputs given, the switches and source patch make %2").arg(d.s1).arg(inputs);
    const std::int64_t outputs = std::int64_t(d.dx) * d.dy * d.destchannel;
    // The output layer may be larger than the patch needs but not smaller: an 8 x 8 patch with 3
    // channels accepts se from 192 up.
    if (d.se < outputs)
        return QStringLiteral("%1 outputs given, the destination patch needs %2").arg(d.se).arg(outputs);
    return {};
}

}  // namespace

namespace NetworkFile {

// Derives the data file's name from the last suffix alone, so "net.v2.xai" becomes "net.v2.dat". A
// path with no known suffix comes back unchanged, which write() takes as the sign to refuse.
QString dataPath(const QString& settingsPath)
{
    // Only the file name's last suffix changes, never a folder or an inner dot.
    const qsizetype slash = settingsPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = settingsPath.lastIndexOf(QLatin1Char('.'));
    // Also true when the path has neither a dot nor a slash, as both searches then give -1. In
    // "a.ai/net" the dot belongs to the folder, so the path stays as it is.
    if (dot <= slash)
        return settingsPath;
    // The suffix holds one dot; it is matched without case, so a listed
    // "X.XAI" pairs with "X.dat" as "x.xai" does.
    const QString suffix = settingsPath.mid(dot);
    // Tested before ".ai", which is a prefix of it; otherwise "x.aidata" would turn into
    // "x.datdata".
    if (suffix.startsWith(QStringLiteral(".aidata"), Qt::CaseInsensitive))
        return settingsPath;
    for (const QString& from : {QStringLiteral(".xai"), QStringLiteral(".ai")})
        if (suffix.startsWith(from, Qt::CaseInsensitive))
            return settingsPath.left(dot) + QStringLiteral(".dat") + suffix.mid(from.size());
    return settingsPath;
}

QString replaceSuffix(const QString& path, const QString& from, const QString& to)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The suffix must start after the last slash, so a match cannot reach into a folder name. It
    // is compared with case, unlike in dataPath().
    if (!path.endsWith(from) || path.size() - from.size() <= slash)
        return path;
    return path.left(path.size() - from.size()) + to;
}

bool hasNetwork(const SNetworkFileData& d)
{
    return d.sx > 0 && d.sy > 0 && d.dx > 0 && d.dy > 0;
}

std::int64_t featureCount(int position, int fourier, int gridsize, int averages, std::uint64_t convolutionblur,
                          int convolutionblurchannel)
{
    return MP_NN_CalcFeatureCount(position, fourier, gridsize, averages, convolutionblur, convolutionblurchannel);
}

std::int64_t matrixCount(const SNetworkFileData& d, int k)
{
    const int in[4] = {d.s1, d.s2, d.s3, d.s4};
    const int out[4] = {d.s2, d.s3, d.s4, d.se};
    if (k < 0 || k > 3 || in[k] < 1 || out[k] < 1)
        return -1;
    // Each output has one weight more than there are inputs: 192 inputs and 64 outputs give 193 *
    // 64 = 12352. The widening comes before the product, which can exceed an int.
    return (std::int64_t(in[k]) + 1) * std::int64_t(out[k]);
}

// Writes the data file under a temporary name, renames it, then saves the settings. The checks on
// the content run first, so refused input leaves existing files alone. If the settings fail after
// the rename, the data file is removed, so that no new data stays beside older settings.
bool write(const QString& settingsPath, const SNetworkFileData& d, QString* error, const std::uint16_t* source,
           const std::uint16_t* target)
{
    const QString why = CheckSizes(d);
    if (!why.isEmpty()) {
        SetError(error, settingsPath + QStringLiteral(": not written: ") + why);
        return false;
    }
    const size_t pixels = size_t(std::max(d.imagewidth, 0)) * size_t(std::max(d.imageheight, 0)) * 3;
    const bool external = source && target;
    if (!external) {
        source = d.source.data();
        target = d.target.data();
    }
    // Vectors whose length does not match the image size count as no images; the file is then
    // written without them, provided there is a network.
    const bool images = pixels > 0 && (external || (d.source.size() == pixels && d.target.size() == pixels));
    const bool network = hasNetwork(d);
    if (!network && !images) {
        SetError(error, settingsPath + QStringLiteral(": not written: neither a network nor a training pair"));
        return false;
    }
    // The reader derives these lengths from the layer sizes and compares the file's byte count
    // with them, so a mismatch here would make an unreadable file.
    for (int k = 0; k < 4 && network; ++k)
        if (std::int64_t(d.weights[k].size()) != matrixCount(d, k)) {
            SetError(error, settingsPath + QStringLiteral(": weight matrix %1 has the wrong size").arg(k + 1));
            return false;
        }

    const QString dat = dataPath(settingsPath);
    // An unchanged name would put data and settings under one path, where the second write would
    // replace the first.
    if (dat == settingsPath) {
        SetError(error, settingsPath + QStringLiteral(": not written: the name has no network suffix"));
        return false;
    }
    // Written under a temporary name and renamed over the data file when
    // complete; flushed to the disk first unless buffer-file syncing is off
    // (undo points).
    const QString part = dat + QStringLiteral(".part");
    // A new file only: a link or pipe left under the name is removed, never written through.
    QFile::remove(part);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        SetError(error, dat + QStringLiteral(": cannot be written: ") + out.errorString());
        return false;
    }
    const auto put = [&](const void* p, qint64 bytes) { return out.write(static_cast<const char*>(p), bytes) == bytes; };
    bool ok = true;
    if (images) {
        // Source before target, then the matrices in order: the file has no header or index, so
        // the reader depends on this sequence.
        for (const std::uint16_t* img : {source, target}) {
            if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                ok = ok && put(img, qint64(pixels * 2));
            } else {
                std::vector<std::uint16_t> le(pixels);
                qToLittleEndian<quint16>(img, qsizetype(pixels), le.data());
                ok = ok && put(le.data(), qint64(pixels * 2));
            }
        }
    }
    for (int k = 0; k < 4 && ok && network; ++k) {
        std::vector<float> le(d.weights[k].size());
        qToLittleEndian<float>(d.weights[k].data(), qsizetype(le.size()), le.data());
        ok = put(le.data(), qint64(le.size() * 4));
    }
    // The buffered bytes must reach the system before fdatasync(), which knows nothing of QFile's
    // own buffer.
    ok = ok && out.flush();
    if (ok && BufferFileSync())
        ok = ::fdatasync(out.handle()) == 0;
    // Closed before the rename, and the error is read after the close, since closing may be what
    // reports a failed write. rename() replaces an existing data file in one step, so no
    // half-written file appears under that name.
    out.close();
    ok = ok && out.error() == QFileDevice::NoError &&
         std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dat).constData()) == 0;
    if (!ok) {
        QFile::remove(part);
        SetError(error, dat + QStringLiteral(": cannot be written completely"));
        return false;
    }

    // A fresh file: nothing of an earlier one is parsed or kept.
    QString why2;
    const bool saved = Helper::SaveSettingsSafely(
        settingsPath,
        [&](QSettings& s) {
            // The key names are those read() asks for; a name changed only here would be read as
            // missing, and an optional one would quietly fall back to its default.
            s.setValue(QStringLiteral("sx"), d.sx);
            s.setValue(QStringLiteral("sy"), d.sy);
            s.setValue(QStringLiteral("dx"), d.dx);
            s.setValue(QStringLiteral("dy"), d.dy);
            s.setValue(QStringLiteral("sp"), d.sp);
            s.setValue(QStringLiteral("s1"), d.s1);
            s.setValue(QStringLiteral("s2"), d.s2);
            s.setValue(QStringLiteral("s3"), d.s3);
            s.setValue(QStringLiteral("s4"), d.s4);
            s.setValue(QStringLiteral("se"), d.se);
            s.setValue(QStringLiteral("sourcechannel"), d.sourcechannel);
            s.setValue(QStringLiteral("destchannel"), d.destchannel);
            s.setValue(QStringLiteral("error"), d.error);
            s.setValue(QStringLiteral("error_overfit"), d.error_overfit);
            s.setValue(QStringLiteral("error_overfit_last"), d.error_overfit_last);
            s.setValue(QStringLiteral("error_overfit_last2"), d.error_overfit_last2);
            s.setValue(QStringLiteral("time"), d.time);
            s.setValue(QStringLiteral("iter"), d.iter);
            s.setValue(QStringLiteral("step"), d.step);
            s.setValue(QStringLiteral("subdivide"), d.subdivide);
            s.setValue(QStringLiteral("eta"), d.eta);
            s.setValue(QStringLiteral("position"), d.position);
            s.setValue(QStringLiteral("gridsize"), d.gridsize);
            s.setValue(QStringLiteral("fourier"), d.fourier);
            s.setValue(QStringLiteral("averages"), d.averages);
            s.setValue(QStringLiteral("extended"), d.extended);
            s.setValue(QStringLiteral("permutation"), d.permutation);
            s.setValue(QStringLiteral("contrast"), d.contrast);
            s.setValue(QStringLiteral("convolutionblur"), qlonglong(d.convolutionblur));
            s.setValue(QStringLiteral("convolutionblurchannel"), d.convolutionblurchannel);
            // Zero when no images were written. The reader adds these sizes into the expected data
            // length, so a size without its samples would make it refuse the files.
            s.setValue(QStringLiteral("imagewidth"), images ? d.imagewidth : 0);
            s.setValue(QStringLiteral("imageheight"), images ? d.imageheight : 0);
            s.setValue(QStringLiteral("traingridsizew"), d.traingridsizew);
            s.setValue(QStringLiteral("traingridsizeh"), d.traingridsizeh);
        },
        false, &why2);
    if (!saved) {
        QFile::remove(dat);
        SetError(error, why2);
        return false;
    }
    return true;
}

// Fills a local object and moves it to out only at the two successful ends. The settings are
// checked as raw text, then key by key, then for their sizes, before the data file is opened.
bool read(const QString& settingsPath, SNetworkFileData* out, bool withImages, QString* error)
{
    QString why;
    if (!QFileInfo(settingsPath).isFile() || !Helper::CheckSettingsFile(settingsPath, Helper::ReadLimit::Settings, &why)) {
        SetError(error, why.isEmpty() ? settingsPath + QStringLiteral(": no network file") : why);
        return false;
    }
    // A cut line or a NUL byte is damage; the settings reader would drop the key silently.
    bool readOk = false;
    const QByteArray text = Helper::ReadCheckedFile(settingsPath, Helper::ReadLimit::Settings, &readOk, &why);
    if (!readOk) {
        SetError(error, why);
        return false;
    }
    if (text.contains('\0') || !Helper::SettingsLinesComplete(text)) {
        SetError(error, settingsPath + QStringLiteral(": damaged (a cut line or a NUL byte)"));
        return false;
    }
    SNetworkFileData d;
    {
        Helper::CSettingsFile s(settingsPath);
        if (s.status() != QSettings::NoError) {
            SetError(error, settingsPath + QStringLiteral(": not a settings file"));
            return false;
        }
        CKeyReader k(s, settingsPath);
        // Without a complete patch the file holds no network, and the layer sizes may be absent.
        const bool patch = k.Int("sx", &d.sx, false) && k.Int("sy", &d.sy, false) && k.Int("dx", &d.dx, false) &&
                           k.Int("dy", &d.dy, false);
        // The layer keys become mandatory once all four patch sides are above zero, so those sides
        // must be read first.
        const bool req = patch && hasNetwork(d);
        const bool ok = patch && k.Int("sp", &d.sp, false) && k.Int("s1", &d.s1, req) &&
                        k.Int("s2", &d.s2, req) && k.Int("s3", &d.s3, req) && k.Int("s4", &d.s4, req) &&
                        k.Int("se", &d.se, req) && k.Float("error", &d.error) &&
                        k.Float("error_overfit", &d.error_overfit) &&
                        k.Float("error_overfit_last", &d.error_overfit_last) &&
                        k.Float("error_overfit_last2", &d.error_overfit_last2) && k.Real("time", &d.time) &&
                        k.Float("eta", &d.eta) && k.Int("iter", &d.iter, false) && k.Int("step", &d.step, false) &&
                        k.Int("subdivide", &d.subdivide, false) &&
                        k.Int("sourcechannel", &d.sourcechannel, false) &&
                        k.Int("destchannel", &d.destchannel, false) && k.Int("position", &d.position, false) &&
                        k.Int("fourier", &d.fourier, false) && k.Int("gridsize", &d.gridsize, false) &&
                        k.Int("averages", &d.averages, false) && k.Int("extended", &d.extended, false) &&
                        k.Int("permutation", &d.permutation, false) && k.Int("contrast", &d.contrast, false) &&
                        k.Word("convolutionblur", &d.convolutionblur) &&
                        k.Int("convolutionblurchannel", &d.convolutionblurchannel, false) &&
                        k.Int("imagewidth", &d.imagewidth, false) && k.Int("imageheight", &d.imageheight, false) &&
                        k.Int("traingridsizew", &d.traingridsizew, false) &&
                        k.Int("traingridsizeh", &d.traingridsizeh, false);
        if (!ok) {
            SetError(error, k.m_error);
            return false;
        }
    }
    why = CheckSizes(d);
    if (!why.isEmpty()) {
        SetError(error, settingsPath + QStringLiteral(": ") + why);
        return false;
    }

    const bool network = hasNetwork(d);
    const qint64 imageBytes = qint64(d.imagewidth) * d.imageheight * 6;
    // An empty, foreign or garbage file describes nothing: refused, so that
    // loading it never stands for a network.
    const bool layers = d.s1 > 0 && d.s2 > 0 && d.s3 > 0 && d.s4 > 0 && d.se > 0;
    if (!network && imageBytes == 0 && !layers) {
        SetError(error, settingsPath + QStringLiteral(": holds no network and no training pair"));
        return false;
    }
    // Nothing is needed from a data file here, so none has to exist. When images were merely not
    // wanted, imagewidth and imageheight still carry the file's values although both vectors are
    // empty.
    if (!network && (!withImages || imageBytes == 0)) {
        *out = std::move(d);
        return true;
    }
    const QString dat = dataPath(settingsPath);
    const QFileInfo info(dat);
    if (info.isSymLink()) {
        SetError(error, dat + QStringLiteral(": a link, not a data file"));
        return false;
    }
    // Images count even when withImages is false, because the file contains them all the same. A
    // 100 x 50 pair takes 60000 bytes, a matrix of 12352 weights 49408.
    qint64 expect = 2 * imageBytes;
    for (int k = 0; k < 4 && network; ++k)
        expect += matrixCount(d, k) * 4;
    QFile f;
    if (!Helper::OpenForReading(f, dat, kMaxDataBytes, &why)) {
        SetError(error, why);
        return false;
    }
    // With no header in the data file, the exact length is what ties it to its settings; a longer
    // file is refused like a shorter one.
    if (f.size() != expect) {
        SetError(error, dat + QStringLiteral(": %1 bytes, the settings describe %2").arg(f.size()).arg(expect));
        return false;
    }
    const auto get = [&](void* p, qint64 bytes) { return f.read(static_cast<char*>(p), bytes) == bytes; };
    // Either way the read position ends just behind the pair, at the first matrix: by reading the
    // images or by seeking over them.
    if (withImages && imageBytes > 0) {
        for (std::vector<std::uint16_t>* img : {&d.source, &d.target}) {
            img->resize(size_t(imageBytes / 2));
            if (!get(img->data(), imageBytes)) {
                SetError(error, dat + QStringLiteral(": read error"));
                return false;
            }
            qFromLittleEndian<quint16>(img->data(), qsizetype(img->size()), img->data());
        }
    } else if (imageBytes > 0 && !f.seek(2 * imageBytes)) {
        SetError(error, dat + QStringLiteral(": read error"));
        return false;
    }
    for (int k = 0; k < 4 && network; ++k) {
        // With a network present CheckSizes() has ensured layer sizes of at least 1, so the -1 of
        // matrixCount() cannot occur here.
        d.weights[k].resize(size_t(matrixCount(d, k)));
        if (!get(d.weights[k].data(), qint64(d.weights[k].size()) * 4)) {
            SetError(error, dat + QStringLiteral(": read error"));
            return false;
        }
        qFromLittleEndian<float>(d.weights[k].data(), qsizetype(d.weights[k].size()), d.weights[k].data());
        // One flipped byte can make a NaN or an infinity, which spreads through every output.
        const auto bad = std::find_if(d.weights[k].begin(), d.weights[k].end(),
                                      [](float w) { return !std::isfinite(w); });
        if (bad != d.weights[k].end()) {
            SetError(error, dat + QStringLiteral(": damaged (weight %1 of matrix %2 is not a finite number)")
                                      .arg(bad - d.weights[k].begin())
                                      .arg(k + 1));
            return false;
        }
    }
    *out = std::move(d);
    return true;
}

}  // namespace NetworkFile
