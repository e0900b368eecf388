#pragma once
// Network files: a settings file (INI, no group) with a network's
// description and training state, and beside it a data file (".dat") with
// the training image pair and the four weight matrices as raw
// little-endian arrays. Writer and reader work on plain values only and
// touch no engine state; the caller copies them into the current network or
// a model slot (model/network_install.h).
//
// The reader refuses anything it cannot trust, with a message, and leaves
// its output as it was: a missing or mistyped description key, negative or
// too large sizes, an input layer that does not match the switches and
// patch, a data file that is a link, a folder or of any other size than the
// settings describe, a weight that is not a finite number.

#include <QString>

#include <cstdint>
#include <vector>

struct SNetworkFileData
{
    int sx = 0, sy = 0, dx = 0, dy = 0;
    int sp = 0;
    int s1 = -1, s2 = -1, s3 = -1, s4 = -1, se = -1;
    int sourcechannel = 3, destchannel = 3;
    float error = 1e9f, error_overfit = 1e9f, error_overfit_last = 1e9f, error_overfit_last2 = 1e9f;
    double time = 0.0;
    int iter = 0;
    int step = 20;
    int subdivide = 1;
    float eta = 0.5f;
    int position = 0, gridsize = 0, fourier = 0, averages = 0, extended = 0;
    int permutation = 0, contrast = 0;
    std::uint64_t convolutionblur = 0;
    int convolutionblurchannel = 1;
    int imagewidth = 0, imageheight = 0;
    int traingridsizew = 1, traingridsizeh = 1;
    std::vector<std::uint16_t> source, target;  // RGB48, both or neither
    std::vector<float> weights[4];              // (s1 + 1) s2, (s2 + 1) s3, (s3 + 1) s4, (s4 + 1) se
};

namespace NetworkFile {

// Largest data file read: 2 GB.
constexpr qint64 kMaxDataBytes = 2LL << 30;

// The data file beside a settings file: in the file name's last suffix
// ".aidata" is kept, ".xai" and ".ai" become ".dat" (".aix": ".datx").
QString dataPath(const QString& settingsPath);

// path with its final suffix from replaced by to; unchanged when it does not end so.
QString replaceSuffix(const QString& path, const QString& from, const QString& to);

// Whether data describes a network (all four patch sizes above 0); a file
// without one carries at most the training pair and, for a model slot, the
// layer sizes.
bool hasNetwork(const SNetworkFileData& data);

// Extra (non-patch) inputs of the switches, the count the engine forms.
std::int64_t featureCount(int position, int fourier, int gridsize, int averages, std::uint64_t convolutionblur,
                          int convolutionblurchannel);

// Element count of matrix k (0..3) of the sizes in data, -1 when a size is below 1.
std::int64_t matrixCount(const SNetworkFileData& data, int k);

// Writes both files (the data file with the parts present). False with
// error when a file cannot be written completely; nothing is left under the
// data path then.
// The training pair comes from source and target when both are given (each
// imagewidth x imageheight RGB48, in place of data's vectors). The data file
// is flushed to the disk only while BufferFileSync() is on.
bool write(const QString& settingsPath, const SNetworkFileData& data, QString* error = nullptr,
           const std::uint16_t* source = nullptr, const std::uint16_t* target = nullptr);

// Reads both files into out (withImages: the training pair too; otherwise
// the images are skipped and out's stay empty). False with error on any
// refusal; out is then unchanged.
bool read(const QString& settingsPath, SNetworkFileData* out, bool withImages = true, QString* error = nullptr);

}  // namespace NetworkFile
