// vips operations timed in memory, beside ours on the same pixels.
//
// A vips command line run reads and writes files; for a cheap point operation
// the file work hides the operation itself (vips streams it inside its copy).
// Here the shared library that libvips-tools installs is loaded at run time (no
// development package needed) and its pipeline is driven on an image that
// wraps our own buffer, its result written to memory: the same job as ours,
// buffer to buffer. The process keeps freed memory in its heap
// (M_MMAP_MAX 0), so after the first run vips' output buffer is reused and,
// like our destination, costs no fresh page faults.
#pragma once

#include <dlfcn.h>
#include <malloc.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace benchvips {

// The few entry points used, declared from the library's C interface.
struct Api
{
    using Image = void;
    int (*init)(const char*) = nullptr;
    void (*concurrency_set)(int) = nullptr;
    void (*cache_set_max)(int) = nullptr;
    Image* (*new_from_memory)(const void*, size_t, int, int, int, int) = nullptr;
    Image* (*new_matrix_from_array)(int, int, const double*, int) = nullptr;
    int (*maplut)(Image*, Image**, Image*, ...) = nullptr;
    int (*recomb)(Image*, Image**, Image*, ...) = nullptr;
    int (*affine)(Image*, Image**, double, double, double, double, ...) = nullptr;
    int (*linear1)(Image*, Image**, double, double, ...) = nullptr;
    int (*cast)(Image*, Image**, int, ...) = nullptr;
    void* (*interpolate_new)(const char*) = nullptr;
    void* (*write_to_memory)(Image*, size_t*) = nullptr;
    void (*free)(void*) = nullptr;
    const char* (*error_buffer)() = nullptr;
    void (*unref)(void*) = nullptr;
    bool ok = false;
};

inline const Api& Vips()
{
    static const Api api = [] {
        Api a;
        void* lib = dlopen("libvips.so.42", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return a;
        auto sym = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        a.ok = sym(a.init, "vips_init") && sym(a.concurrency_set, "vips_concurrency_set") &&
               sym(a.cache_set_max, "vips_cache_set_max") && sym(a.new_from_memory, "vips_image_new_from_memory") &&
               sym(a.new_matrix_from_array, "vips_image_new_matrix_from_array") && sym(a.maplut, "vips_maplut") &&
               sym(a.recomb, "vips_recomb") && sym(a.affine, "vips_affine") &&
               sym(a.linear1, "vips_linear1") && sym(a.cast, "vips_cast") &&
               sym(a.interpolate_new, "vips_interpolate_new") && sym(a.write_to_memory, "vips_image_write_to_memory") && sym(a.free, "g_free") && sym(a.error_buffer, "vips_error_buffer") &&
               sym(a.unref, "g_object_unref") && a.init("tarvo-bench") == 0;
        if (a.ok) {
            a.cache_set_max(0);  // every run computes again
            mallopt(M_MMAP_MAX, 0);
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
        }
        return a;
    }();
    return api;
}

inline bool Available() { return Vips().ok; }

constexpr int kUshort = 2;  // VIPS_FORMAT_USHORT

// Fastest of `runs` of: wrap `rgb` (interleaved 16-bit RGB, w x h), apply
// `op` and write the result to memory. ms < 0 on failure.
template <typename Op>
double RunMs(const std::vector<unsigned short>& rgb, int w, int h, int threads, int runs, Op op)
{
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    v.concurrency_set(threads);
    double best = -1.0;
    for (int r = 0; r < runs; ++r) {
        void* in = v.new_from_memory(rgb.data(), rgb.size() * sizeof(unsigned short), w, h, 3, kUshort);
        if (!in)
            return -1.0;
        QElapsedTimer t;
        t.start();
        void* out = nullptr;
        size_t bytes = 0;
        void* pixels = op(in, &out) ? v.write_to_memory(out, &bytes) : nullptr;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        v.free(pixels);
        if (out)
            v.unref(out);
        v.unref(in);
        if (!pixels || bytes == 0) {
            std::printf("vips failed: %s\n", v.error_buffer());
            return -1.0;
        }
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    return best;
}

// vips maplut with a 65536-entry 16-bit table, in ms (< 0 on failure).
inline double MaplutMs(const std::vector<unsigned short>& rgb, int w, int h, const std::vector<unsigned short>& lut,
                       int threads, int runs)
{
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    void* table = v.new_from_memory(lut.data(), lut.size() * sizeof(unsigned short), int(lut.size()), 1, 1, kUshort);
    if (!table)
        return -1.0;
    const double ms =
        RunMs(rgb, w, h, threads, runs, [&](void* in, void** out) { return v.maplut(in, out, table, nullptr) == 0; });
    v.unref(table);
    return ms;
}

// vips maplut on `bands`-band 8-bit pixels (w x h, rows back to back) with a
// 256-entry 8-bit table, in ms (best of `runs`, < 0 on failure).
inline double Maplut8Ms(const std::vector<unsigned char>& pixels, int w, int h, int bands,
                        const std::vector<unsigned char>& lut, int threads, int runs)
{
    constexpr int kUchar = 0;  // VIPS_FORMAT_UCHAR
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    void* table = v.new_from_memory(lut.data(), lut.size(), int(lut.size()), 1, 1, kUchar);
    if (!table)
        return -1.0;
    v.concurrency_set(threads);
    double best = -1.0;
    for (int r = 0; r < runs; ++r) {
        void* in = v.new_from_memory(pixels.data(), pixels.size(), w, h, bands, kUchar);
        if (!in)
            break;
        QElapsedTimer t;
        t.start();
        void* out = nullptr;
        size_t bytes = 0;
        void* result = v.maplut(in, &out, table, nullptr) == 0 ? v.write_to_memory(out, &bytes) : nullptr;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        v.free(result);
        if (out)
            v.unref(out);
        v.unref(in);
        if (!result || bytes == 0) {
            std::printf("vips failed: %s\n", v.error_buffer());
            best = -1.0;
            break;
        }
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    v.unref(table);
    return best;
}

// vips recomb with a 3 x 3 matrix (row-major; float result), in ms (< 0 on failure).
inline double RecombMs(const std::vector<unsigned short>& rgb, int w, int h, const double (&m)[9], int threads,
                       int runs)
{
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    void* matrix = v.new_matrix_from_array(3, 3, m, 9);
    if (!matrix)
        return -1.0;
    const double ms =
        RunMs(rgb, w, h, threads, runs, [&](void* in, void** out) { return v.recomb(in, out, matrix, nullptr) == 0; });
    v.unref(matrix);
    return ms;
}

// vips affine with the matrix (a b; c d) and the bilinear interpolator, in ms
// (< 0 on failure). The output is the bounding box of the transformed image.
inline double AffineMs(const std::vector<unsigned short>& rgb, int w, int h, double a, double b, double c, double d,
                       int threads, int runs)
{
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    void* bilinear = v.interpolate_new("bilinear");
    if (!bilinear)
        return -1.0;
    const double ms = RunMs(rgb, w, h, threads, runs, [&](void* in, void** out) {
        return v.affine(in, out, a, b, c, d, "interpolate", bilinear, nullptr) == 0;
    });
    v.unref(bilinear);
    return ms;
}

constexpr int kUchar = 0;  // VIPS_FORMAT_UCHAR

// vips linear (a * x + b) followed by a cast to 8 bits, in ms (< 0 on failure).
inline double LinearCastMs(const std::vector<unsigned short>& rgb, int w, int h, double a, double b, int threads,
                           int runs)
{
    const Api& v = Vips();
    if (!v.ok)
        return -1.0;
    return RunMs(rgb, w, h, threads, runs, [&](void* in, void** out) {
        void* scaled = nullptr;
        if (v.linear1(in, &scaled, a, b, nullptr) != 0)
            return false;
        const bool ok = v.cast(scaled, out, kUchar, nullptr) == 0;
        v.unref(scaled);
        return ok;
    });
}

}  // namespace benchvips
