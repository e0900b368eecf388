#include "engine/imaging/mp_blur.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// ---- Sum-to-value rules --------------------------------------------------------
// Each kind names its pixel type T, accumulator Acc, channel count, whether only
// channels 0 and 2 are used, and the values emitted by the row and column passes
// for a window of n = 2r + 1 samples.

// 16-bit reciprocal: ((S >> 8) * (65536 / n)) >> 8.
template <typename TT, typename A>
struct KindRecip16
{
    using T = TT;
    using Acc = A;
    static constexpr int CH = 1;
    static constexpr bool M02 = false;
    A k;
    explicit KindRecip16(int n) : k(A(65536 / n)) {}
    T Row(A s) const { return T(((s >> 8) * k) >> 8); }
    T Col(A s) const { return Row(s); }
};

// Channels 0 and 2 of RGB48 with the 16-bit reciprocal.
template <typename A>
struct KindRGB02 : KindRecip16<uint16_t, A>
{
    static constexpr int CH = 3;
    static constexpr bool M02 = true;
    using KindRecip16<uint16_t, A>::KindRecip16;
};

// grey8: (S * (65536 / n)) >> 16 on the full sum.
struct KindByte
{
    using T = uint8_t;
    using Acc = uint32_t;
    static constexpr int CH = 1;
    static constexpr bool M02 = false;
    uint32_t k;
    explicit KindByte(int n) : k(uint32_t(65536 / n)) {}
    T Row(uint32_t s) const { return T((s * k) >> 16); }
    T Col(uint32_t s) const { return Row(s); }
};

// RGB48: min(65535, (S * ((2^24 + 600) / n)) >> 24) with a 64-bit product.
template <typename A>
struct KindRGB48
{
    using T = uint16_t;
    using Acc = A;
    static constexpr int CH = 3;
    static constexpr bool M02 = false;
    uint32_t k;
    explicit KindRGB48(int n) : k(uint32_t(16777816 / n)) {}
    T Row(A s) const
    {
        // s * k < 2^40, so the shifted product fits 32 bits
        const uint32_t v = uint32_t((uint64_t(s) * k) >> 24);
        return T(v < 65535u ? v : 65535u);
    }
    T Col(A s) const { return Row(s); }
};

// float: the mean, negative column results become 0.
struct KindFloat
{
    using T = float;
    using Acc = float;
    static constexpr int CH = 1;
    static constexpr bool M02 = false;
    float f;
    explicit KindFloat(int n) : f(1.0f / float(n)) {}
    float Row(float s) const { return s * f; }
    float Col(float s) const
    {
        const float v = s * f;
        return v < 0.0f ? 0.0f : v;
    }
};

// float RGB: raw sums between the passes, one scaling by (1 / n) / n.
struct KindFloatRGB
{
    using T = float;
    using Acc = float;
    static constexpr int CH = 3;
    static constexpr bool M02 = false;
    float u;
    explicit KindFloatRGB(int n) : u((1.0f / float(n)) / float(n)) {}
    float Row(float s) const { return s; }
    float Col(float s) const { return s * u; }
};

// ---- Passes ----------------------------------------------------------------------

inline int WrapIndex(int64_t j, int n)
{
    int64_t m = j % n;
    return int(m < 0 ? m + n : m);
}

// One step of the running row sum: add the entering sample, emit, subtract the
// leaving one. Integer sums take the difference first so that the sum's
// dependency chain is one add long (the same value modulo 2^n); float sums
// keep the literal order.
template <class K>
inline void RowStep(const K& kind, typename K::Acc& s, typename K::Acc in, typename K::Acc out,
                    typename K::T* o)
{
    using A = typename K::Acc;
    if constexpr (std::is_integral_v<A>) {
        *o = kind.Row(A(s + in));
        s += A(in - out);
    } else {
        s += in;
        *o = kind.Row(s);
        s -= out;
    }
}

// G rows from row y, clamp to the edge. The G x CH running sums are carried
// side by side so that their dependency chains overlap.
template <class K, int G>
void RowsClamp(const K& kd, const typename K::T* src, typename K::T* dst, int w, int y, int r)
{
    using T = typename K::T;
    using A = typename K::Acc;
    constexpr int CH = K::CH;
    constexpr int N = G * CH;
    const size_t stride = size_t(w) * CH;
    auto used = [](int c) { return !(K::M02 && c == 1); };
    const T* p[G];
    T* o[G];
    for (int g = 0; g < G; ++g) {
        p[g] = src + stride * (y + g);
        o[g] = dst + stride * (y + g);
    }
    A s[N];
    for (int g = 0; g < G; ++g)
        for (int c = 0; c < CH; ++c) {
            A v = A(r) * A(p[g][c]);
            for (int j = 0; j < r; ++j)
                v += A(p[g][j * CH + c]);
            s[g * CH + c] = v;
        }
    auto step = [&](int x, int xin, int xout) {
        for (int g = 0; g < G; ++g)
            for (int c = 0; c < CH; ++c)
                if (used(c))
                    RowStep(kd, s[g * CH + c], A(p[g][xin * CH + c]), A(p[g][xout * CH + c]),
                            o[g] + x * CH + c);
    };
    if (2 * r < w) {
        int x = 0;
        for (; x < r; ++x)
            step(x, x + r, 0);
        for (; x < w - r; ++x)
            step(x, x + r, x - r);
        for (; x < w; ++x)
            step(x, w - 1, x - r);
    } else {
        for (int x = 0; x < w; ++x)
            step(x, std::min(x + r, w - 1), std::max(x - r, 0));
    }
}

// Row pass over rows [y0, y1), clamp to the edge; one-channel rows go four at a time.
template <class K>
void RowPassClamp(const K& kind, const typename K::T* src, typename K::T* dst, int w, int y0,
                  int y1, int r)
{
    const K kd = kind;
    int y = y0;
    if constexpr (K::CH == 1) {
        for (; y + 4 <= y1; y += 4)
            RowsClamp<K, 4>(kd, src, dst, w, y, r);
    }
    for (; y < y1; ++y)
        RowsClamp<K, 1>(kd, src, dst, w, y, r);
}

// Row pass over rows [y0, y1), wrapping around the row ends.
template <class K>
void RowPassWrap(const K& kind, const typename K::T* src, typename K::T* dst, int w, int y0,
                 int y1, int r)
{
    using T = typename K::T;
    using A = typename K::Acc;
    static_assert(K::CH == 1);
    for (int y = y0; y < y1; ++y) {
        const T* p = src + size_t(w) * y;
        T* o = dst + size_t(w) * y;
        A s = 0;
        for (int j = -r; j < r; ++j)
            s += A(p[WrapIndex(j, w)]);
        int ia = WrapIndex(r, w);
        int is = WrapIndex(-r, w);
        for (int x = 0; x < w; ++x) {
            s += A(p[ia]);
            o[x] = kind.Row(s);
            s -= A(p[is]);
            if (++ia == w)
                ia = 0;
            if (++is == w)
                is = 0;
        }
    }
}

// Column pass over columns [x0, x1), clamp to the edge; acc holds the column
// sums of the whole row (the band uses its own slots only).
template <class K>
void ColPassClamp(const K& kind, const typename K::T* src, typename K::T* dst,
                  typename K::Acc* acc, int w, int h, int x0, int x1, int r)
{
    using T = typename K::T;
    using A = typename K::Acc;
    constexpr int CH = K::CH;
    const size_t stride = size_t(w) * CH;
    const size_t i0 = size_t(x0) * CH, i1 = size_t(x1) * CH;
    A* __restrict C = acc;

    const T* t0 = src;
    for (size_t i = i0; i < i1; ++i)
        C[i] = A(r) * A(t0[i]);
    if constexpr (std::is_integral_v<A>) {
        // rows past the bottom repeat the last row
        const int top = std::min(r, h - 1);
        for (int j = 0; j <= top; ++j) {
            const T* t = src + stride * j;
            for (size_t i = i0; i < i1; ++i)
                C[i] += A(t[i]);
        }
        if (r > h - 1) {
            const A extra = A(r - (h - 1));
            const T* t = src + stride * (h - 1);
            for (size_t i = i0; i < i1; ++i)
                C[i] += extra * A(t[i]);
        }
    } else {
        for (int j = 0; j <= r; ++j) {
            const T* t = src + stride * std::min(j, h - 1);
            for (size_t i = i0; i < i1; ++i)
                C[i] += A(t[i]);
        }
    }

    const K kd = kind;  // a local copy: no aliasing with the rows
    for (int y = 0; y < h; ++y) {
        const T* __restrict a = src + stride * std::min(y + r + 1, h - 1);
        const T* __restrict s = src + stride * std::max(y - r, 0);
        T* __restrict o = dst + stride * y;
        if constexpr (K::M02) {
            for (size_t i = i0; i < i1; i += 3) {
                o[i] = kd.Col(C[i]);
                C[i] += A(a[i]) - A(s[i]);
                o[i + 2] = kd.Col(C[i + 2]);
                C[i + 2] += A(a[i + 2]) - A(s[i + 2]);
            }
        } else {
            for (size_t i = i0; i < i1; ++i) {
                o[i] = kd.Col(C[i]);
                C[i] += A(a[i]) - A(s[i]);
            }
        }
    }
}

// Column pass over columns [x0, x1), wrapping around the column ends.
template <class K>
void ColPassWrap(const K& kind, const typename K::T* src, typename K::T* dst,
                 typename K::Acc* acc, int w, int h, int x0, int x1, int r)
{
    using T = typename K::T;
    using A = typename K::Acc;
    static_assert(K::CH == 1);
    A* C = acc;
    for (int i = x0; i < x1; ++i)
        C[i] = 0;
    for (int j = -r; j <= r; ++j) {
        const T* t = src + size_t(w) * WrapIndex(j, h);
        for (int i = x0; i < x1; ++i)
            C[i] += A(t[i]);
    }
    int ya = WrapIndex(int64_t(r) + 1, h);
    int ys = WrapIndex(-int64_t(r), h);
    for (int y = 0; y < h; ++y) {
        const T* a = src + size_t(w) * ya;
        const T* s = src + size_t(w) * ys;
        T* o = dst + size_t(w) * y;
        for (int i = x0; i < x1; ++i) {
            o[i] = kind.Col(C[i]);
            C[i] += A(a[i]) - A(s[i]);
        }
        if (++ya == h)
            ya = 0;
        if (++ys == h)
            ys = 0;
    }
}

// ---- Band tasks ------------------------------------------------------------------

template <class K>
struct PassJob
{
    K kind;
    const typename K::T* src;
    typename K::T* dst;
    typename K::Acc* acc;
    int width;
    int height;
    int radius;
    bool wrap;
};

template <class K>
void RowTask(TaskFuncParams t)
{
    const PassJob<K>* job = static_cast<const PassJob<K>*>(t.job);
    if (job->wrap) {
        if constexpr (K::CH == 1)
            RowPassWrap(job->kind, job->src, job->dst, job->width, t.y0, t.y1, job->radius);
    } else {
        RowPassClamp(job->kind, job->src, job->dst, job->width, t.y0, t.y1, job->radius);
    }
}

template <class K>
void ColTask(TaskFuncParams t)
{
    const PassJob<K>* job = static_cast<const PassJob<K>*>(t.job);
    if (job->wrap) {
        if constexpr (K::CH == 1)
            ColPassWrap(job->kind, job->src, job->dst, job->acc, job->width, job->height, t.x0,
                        t.x1, job->radius);
    } else {
        ColPassClamp(job->kind, job->src, job->dst, job->acc, job->width, job->height, t.x0,
                     t.x1, job->radius);
    }
}

template <class K>
void RunRowPhase(const K& kind, const typename K::T* src, typename K::T* dst, int w, int h, int r,
                 bool wrap)
{
    PassJob<K> job{kind, src, dst, nullptr, w, h, r, wrap};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(RowTask<K>, &tmpl, h);
}

template <class K>
void RunColPhase(const K& kind, const typename K::T* src, typename K::T* dst,
                 typename K::Acc* acc, int w, int h, int r, bool wrap)
{
    PassJob<K> job{kind, src, dst, acc, w, h, r, wrap};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    tmpl.y0 = 0;
    tmpl.y1 = h;
    MP_MT_RunColumnBands(ColTask<K>, &tmpl, w);
}

// ---- Radius schedules ------------------------------------------------------------

enum SplitRule { kFloor = 0, kCeilRemainder = 1, kCeilAtLeastOne = 2, kPlusOneRemainder = 3 };

// Walks the per-pass radii of one rule; a radius <= 0 means "skip this pass".
struct RadiusSchedule
{
    int rule;
    int total;
    int passes;
    int q = 0;
    int remainder = 0;
    int next = 0;

    RadiusSchedule(int rule_, int total_, int passes_) : rule(rule_), total(total_), passes(passes_)
    {
        if (passes < 1)
            return;
        remainder = total;
        switch (rule) {
        case kFloor: q = total / passes; break;
        case kCeilRemainder:
        case kCeilAtLeastOne: q = int((int64_t(total) + passes - 1) / passes); break;
        case kPlusOneRemainder: q = int((int64_t(total) + 1) / passes); break;
        default: q = 0; break;
        }
        next = q;
    }

    int Next()
    {
        if (passes < 1)
            return 0;
        switch (rule) {
        case kFloor: return q;
        case kCeilRemainder:
        case kPlusOneRemainder: {
            const int r = std::min(q, remainder);
            if (r > 0)
                remainder -= r;
            return r;
        }
        case kCeilAtLeastOne: {
            const int r = next;
            remainder -= q;
            next = remainder < q ? (remainder <= 1 ? 1 : remainder) : q;
            if (q <= 0)
                next = 0;
            return r;
        }
        default: return 0;
        }
    }
};

// ---- Multi-pass driver -----------------------------------------------------------

// Each calling thread keeps its largest RGB48 intermediate block: faulting in
// a fresh 48 MB block costs about a tenth of a 24 MP blur. The other kinds
// showed no gain and allocate per call.
struct KeptBlock
{
    void* p = nullptr;
    size_t bytes = 0;
    bool busy = false;
    ~KeptBlock() { std::free(p); }
};
thread_local KeptBlock t_kept;

// An intermediate image of w * h * ch values of T: with keep, the thread's
// kept block unless that one is in use (a nested call), else a block of its own.
template <typename T>
class Pixels
{
public:
    Pixels(int w, int h, int ch, bool keep = false)
    {
        const size_t bytes = size_t(w) * size_t(h) * size_t(ch) * sizeof(T);
        if (bytes == 0)
            return;
        KeptBlock& k = t_kept;
        if (keep && !k.busy) {
            if (k.bytes < bytes) {
                std::free(k.p);
                k.p = MP_AllocLarge(bytes);
                k.bytes = k.p ? bytes : 0;
            }
            if (k.p) {
                k.busy = true;
                kept_ = true;
                p_ = static_cast<T*>(k.p);
                return;
            }
        }
        p_ = static_cast<T*>(MP_AllocLarge(bytes));
    }
    ~Pixels()
    {
        if (kept_)
            t_kept.busy = false;
        else
            std::free(p_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
    bool kept_ = false;
};

// Runs P row+column passes. laterReadsDst: passes after the first read dst
// instead of src. tmp is the intermediate (w * h * CH of T).
template <class K>
int RunPasses(int rule, int total, int passes, int w, int h, const typename K::T* src,
              typename K::T* dst, typename K::T* tmp, bool laterReadsDst, bool wrap)
{
    using A = typename K::Acc;
    A* acc = static_cast<A*>(std::malloc(size_t(w) * K::CH * sizeof(A)));
    if (!acc)
        return MP_OUTOFMEMORY;
    RadiusSchedule sched(rule, total, passes);
    bool first = true;
    for (int k = 0; k < passes; ++k) {
        int r = sched.Next();
        if (r <= 0) {
            if (rule == kCeilRemainder || rule == kPlusOneRemainder)
                break;  // the remainder is used up: every later pass is skipped too
            continue;
        }
        r = std::min(r, w - 1);
        const K kind(2 * r + 1);
        const typename K::T* in = (laterReadsDst && !first) ? dst : src;
        RunRowPhase(kind, in, tmp, w, h, r, wrap);
        RunColPhase(kind, tmp, dst, acc, w, h, r, wrap);
        first = false;
    }
    std::free(acc);
    return MP_SUCCESS;
}

// Whether some pass of the schedule has a radius > 0 (the first one does when any does).
bool AnyPass(int rule, int total, int passes)
{
    if (passes < 1 || total <= 0)
        return false;
    RadiusSchedule sched(rule, total, passes);
    return sched.q > 0;
}

// Pass counts past the limit are refused: each pass sweeps the whole image.
bool TooManyPasses(int passes)
{
    return passes > MP_MAX_BLUR_PASSES;
}

// The same for a pass count given as a float (not a number is refused too).
bool TooManyPasses(float passes)
{
    return !(passes <= float(MP_MAX_BLUR_PASSES));
}

// Sums of up to 2 * width - 1 samples of maxValue must fit 32 bits, else 64.
bool NeedsWideSums(int w, uint64_t maxValue, uint64_t limit)
{
    return (2 * uint64_t(w) - 1) * maxValue > limit;
}

template <typename A>
using KindU16 = KindRecip16<uint16_t, A>;
template <typename A>
using KindS16 = KindRecip16<int16_t, std::make_signed_t<A>>;

int BlurGrey16(int rule, int total, int passes, int w, int h, const unsigned short* src,
               unsigned short* dst, unsigned short* tmp, bool laterReadsDst, bool wrap)
{
    const bool wide = NeedsWideSums(w, 65535, 0xFFFFFFFFull);
    return wide ? RunPasses<KindU16<uint64_t>>(rule, total, passes, w, h, src, dst, tmp,
                                               laterReadsDst, wrap)
                : RunPasses<KindU16<uint32_t>>(rule, total, passes, w, h, src, dst, tmp,
                                               laterReadsDst, wrap);
}

int BlurSigned16(int rule, int total, int passes, int w, int h, const short* src, short* dst,
                 short* tmp, bool wrap)
{
    const bool wide = NeedsWideSums(w, 32768, 0x7FFFFFFFull);
    return wide ? RunPasses<KindS16<uint64_t>>(rule, total, passes, w, h, src, dst, tmp, false,
                                               wrap)
                : RunPasses<KindS16<uint32_t>>(rule, total, passes, w, h, src, dst, tmp, false,
                                               wrap);
}

int BlurRGB48(int rule, int total, int passes, int w, int h, const unsigned short* src,
              unsigned short* dst, unsigned short* tmp, bool laterReadsDst)
{
    const bool wide = NeedsWideSums(w, 65535, 0xFFFFFFFFull);
    return wide ? RunPasses<KindRGB48<uint64_t>>(rule, total, passes, w, h, src, dst, tmp,
                                                 laterReadsDst, false)
                : RunPasses<KindRGB48<uint32_t>>(rule, total, passes, w, h, src, dst, tmp,
                                                 laterReadsDst, false);
}

// Common front part of the two full RGB48 members.
int BlurRGB48Full(int radius, int passes, int w, int h, const unsigned short* src,
                  unsigned short* dst, unsigned short* temp, bool ownTemp)
{
    if (w <= 0 || h <= 0)
        return MP_BADSIZE;
    if (!ownTemp && !temp)
        return MP_OUTOFMEMORY;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(kFloor, radius, passes)) {
        if (src != dst)
            std::memcpy(dst, src, size_t(w) * h * 6);
        return MP_SUCCESS;
    }
    Pixels<unsigned short> block(ownTemp ? w : 0, h, 3, true);
    unsigned short* tmp = ownTemp ? block.get() : temp;
    if (!tmp)
        return MP_OUTOFMEMORY;
    return BlurRGB48(kFloor, radius, passes, w, h, src, dst, tmp, true);
}

// ---- Ping-pong member --------------------------------------------------------------

template <typename A>
struct PingPongJob
{
    KindU16<A> kind;
    unsigned short* first;   // row phase: source; column phase: buffer holding the rows
    unsigned short* second;  // row phase: scratch; column phase: dst or scratch
    A* acc;
    int width;
    int height;
    int radius;
    int passes;
};

template <typename A>
void PingPongRowTask(TaskFuncParams t)
{
    const PingPongJob<A>* job = static_cast<const PingPongJob<A>*>(t.job);
    for (int k = 0; k < job->passes; ++k) {
        const unsigned short* in = (k & 1) ? job->second : job->first;
        unsigned short* out = (k & 1) ? job->first : job->second;
        RowPassClamp(job->kind, in, out, job->width, t.y0, t.y1, job->radius);
    }
}

template <typename A>
void PingPongColTask(TaskFuncParams t)
{
    const PingPongJob<A>* job = static_cast<const PingPongJob<A>*>(t.job);
    for (int k = 0; k < job->passes; ++k) {
        const unsigned short* in = (k & 1) ? job->second : job->first;
        unsigned short* out = (k & 1) ? job->first : job->second;
        ColPassClamp(job->kind, in, out, job->acc, job->width, job->height, t.x0, t.x1,
                     job->radius);
    }
}

// All row passes inside each row band, then all column passes inside each
// column band; A is the width of the running sums.
template <typename A>
int RunPingPong(int r, int passes, int width, int height, unsigned short* src, unsigned short* dst,
                unsigned short* scratch)
{
    A* acc = static_cast<A*>(std::malloc(size_t(width) * sizeof(A)));
    if (!acc)
        return MP_OUTOFMEMORY;
    const bool odd = (passes & 1) != 0;
    PingPongJob<A> job{KindU16<A>(2 * r + 1), src, scratch, acc, width, height, r, passes};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(PingPongRowTask<A>, &tmpl, height);

    job.first = odd ? scratch : src;
    job.second = odd ? dst : scratch;
    tmpl.y0 = 0;
    tmpl.y1 = height;
    MP_MT_RunColumnBands(PingPongColTask<A>, &tmpl, width);
    std::free(acc);
    // An even count ends in the source; hand the result to a distinct destination.
    if (!odd && src != dst)
        std::memcpy(dst, src, size_t(width) * height * 2);
    return MP_SUCCESS;
}

} // namespace

int MP_CalcBlurPassRadius(int rule, int radius, int passes, int k)
{
    if (passes < 1 || k < 0 || k >= passes)
        return 0;
    RadiusSchedule sched(rule, radius, passes);
    int r = 0;
    for (int i = 0; i <= k; ++i)
        r = sched.Next();
    return std::max(r, 0);
}

namespace {

// The shared front of the entry points that bring their own temporary:
// nothing for an empty image or no effective pass, -2 for a null buffer, -99
// for too many passes, -1 when the temporary cannot be had; otherwise run(tmp).
template <class T, class Run>
int WithOwnTemp(int rule, int radius, int passes, int w, int h, const void* src, const void* dst,
                int channels, bool keep, Run run)
{
    if (w <= 0 || h <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(rule, radius, passes))
        return MP_SUCCESS;
    Pixels<T> block(w, h, channels, keep);
    T* tmp = block.get();
    if (!tmp)
        return MP_OUTOFMEMORY;
    return run(tmp);
}

} // namespace

int MP_MT_BlurUnsignedShortBufferKernelSize(int radius, int passes, int width, int height,
                                            const unsigned short* src, unsigned short* dst, int,
                                            int)
{
    return WithOwnTemp<unsigned short>(kCeilRemainder, radius, passes, width, height, src, dst, 1, false,
                                       [&](unsigned short* tmp) {
                                           return BlurGrey16(kCeilRemainder, radius, passes, width,
                                                             height, src, dst, tmp, false, false);
                                       });
}

int MP_MT_BlurUnsignedShortBufferWithTemp(int radius, int passes, int width, int height,
                                          const unsigned short* src, unsigned short* dst, int, int,
                                          unsigned short* temp)
{
    if (!temp)
        return MP_OUTOFMEMORY;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(kFloor, radius, passes))
        return MP_SUCCESS;
    return BlurGrey16(kFloor, radius, passes, width, height, src, dst, temp, false, false);
}

int MP_MT_BlurUnsignedShortBufferScratch(int radius, int passes, int width, int height,
                                         const unsigned short* src, unsigned short* dst, int, int)
{
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(kCeilAtLeastOne, radius, passes))
        return MP_SUCCESS;
    unsigned short* tmp = MP_GetBuffer(uint64_t(width) * uint64_t(height) * 2);
    if (!tmp)
        return MP_OUTOFMEMORY;
    return BlurGrey16(kCeilAtLeastOne, radius, passes, width, height, src, dst, tmp, true, false);
}

int MP_MT_BlurUnsignedShortBufferPingPong(int radius, int passes, int width, int height,
                                          unsigned short* src, unsigned short* dst, int, int)
{
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (passes < 1)
        return MP_SUCCESS;
    int r = radius / passes;
    if (r <= 0)
        return MP_SUCCESS;
    r = std::min(r, width - 1);
    unsigned short* scratch = MP_GetBuffer(uint64_t(width) * uint64_t(height) * 2);
    if (!scratch)
        return MP_OUTOFMEMORY;
    // Very wide rows need 64-bit sums; the order of the passes stays the same.
    if (NeedsWideSums(width, 65535, 0xFFFFFFFFull))
        return RunPingPong<uint64_t>(r, passes, width, height, src, dst, scratch);
    return RunPingPong<uint32_t>(r, passes, width, height, src, dst, scratch);
}

int MP_MT_BlurShortBuffer(int radius, int passes, int width, int height, const short* src,
                          short* dst, int, int)
{
    return WithOwnTemp<short>(kFloor, radius, passes, width, height, src, dst, 1, false, [&](short* tmp) {
        return BlurSigned16(kFloor, radius, passes, width, height, src, dst, tmp, false);
    });
}

int MP_MT_BlurShortBufferWithTemp(int radius, int passes, int width, int height, const short* src,
                                  short* dst, int, int, short* temp)
{
    if (!temp)
        return MP_OUTOFMEMORY;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(kFloor, radius, passes))
        return MP_SUCCESS;
    return BlurSigned16(kFloor, radius, passes, width, height, src, dst, temp, false);
}

int MP_BlurGrey16Wrap(int width, int height, const short* src, short* dst, int, int,
                      const MP_Params* params)
{
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    const float pf = params->p[1][0];
    if (TooManyPasses(pf))
        return MP_BADSIZE;
    const int passes = int(pf);
    if (passes <= 0)
        return MP_SUCCESS;
    const float q = params->p[0][0] / pf;
    if (!(q >= 1.0f))  // also rejects NaN
        return MP_SUCCESS;
    const int r = q >= 2147483647.0f ? 2147483647 : int(q);
    Pixels<short> block(width, height, 1);
    short* tmp = block.get();
    if (!tmp)
        return MP_OUTOFMEMORY;
    // the same radius for every pass: the floor rule with total r * passes
    const int rc = BlurSigned16(kFloor, int(std::min<int64_t>(int64_t(r) * passes, 2147483647)),
                                passes, width, height, src, dst, tmp, true);
    return rc;
}

int MP_BlurGrey16Params(int width, int height, const unsigned short* src, unsigned short* dst, int,
                        int, const MP_Params* params)
{
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    const float rf = params->p[0][0], pf = params->p[1][0];
    if (TooManyPasses(pf))
        return MP_BADSIZE;
    if (!(rf >= 1.0f) || !(pf >= 1.0f))
        return MP_SUCCESS;
    const int total = rf >= 2147483647.0f ? 2147483646 : int(rf);
    const int passes = int(pf);
    if (!AnyPass(kPlusOneRemainder, total, passes))
        return MP_SUCCESS;
    Pixels<unsigned short> block(width, height, 1);
    unsigned short* tmp = block.get();
    if (!tmp)
        return MP_OUTOFMEMORY;
    const int rc = BlurGrey16(kPlusOneRemainder, total, passes, width, height, src, dst, tmp,
                              false, true);
    return rc;
}

int MP_MT_BlurRGB48Buffer(int radius, int passes, int width, int height, const unsigned short* src,
                          unsigned short* dst, int, int)
{
    return BlurRGB48Full(radius, passes, width, height, src, dst, nullptr, true);
}

int MP_MT_BlurRGB48BufferWithTemp(int radius, int passes, int width, int height,
                                  const unsigned short* src, unsigned short* dst, int, int,
                                  unsigned short* temp)
{
    return BlurRGB48Full(radius, passes, width, height, src, dst, temp, false);
}

int MP_MT_BlurRGB48BufferHorizontal(int radius, int width, int height, const unsigned short* src,
                                    unsigned short* dst)
{
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (radius <= 0)
        return MP_SUCCESS;
    const int r = std::min(radius, width - 1);
    // the running sums read ahead of what they write: in place needs a copy
    Pixels<unsigned short> copy(src == dst ? width : 0, height, 3, true);
    if (src == dst) {
        if (!copy.get())
            return MP_OUTOFMEMORY;
        std::memcpy(copy.get(), src, size_t(width) * height * 6);
        src = copy.get();
    }
    if (NeedsWideSums(width, 65535, 0xFFFFFFFFull))
        RunRowPhase(KindRGB48<uint64_t>(2 * r + 1), src, dst, width, height, r, false);
    else
        RunRowPhase(KindRGB48<uint32_t>(2 * r + 1), src, dst, width, height, r, false);
    return MP_SUCCESS;
}

int MP_MT_BlurRGB48BufferVertical(int radius, int width, int height, const unsigned short* src,
                                  unsigned short* dst)
{
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (radius <= 0)
        return MP_SUCCESS;
    // a column holds height samples: the window is capped by the height
    const int r = std::min(radius, height - 1);
    const bool wide = NeedsWideSums(height, 65535, 0xFFFFFFFFull);
    void* acc = std::malloc(size_t(width) * 3 * (wide ? 8 : 4));
    if (!acc)
        return MP_OUTOFMEMORY;
    // the running sums read ahead of what they write: in place needs a copy
    Pixels<unsigned short> copy(src == dst ? width : 0, height, 3, true);
    if (src == dst) {
        if (!copy.get()) {
            std::free(acc);
            return MP_OUTOFMEMORY;
        }
        std::memcpy(copy.get(), src, size_t(width) * height * 6);
        src = copy.get();
    }
    if (wide)
        RunColPhase(KindRGB48<uint64_t>(2 * r + 1), src, dst, static_cast<uint64_t*>(acc), width,
                    height, r, false);
    else
        RunColPhase(KindRGB48<uint32_t>(2 * r + 1), src, dst, static_cast<uint32_t*>(acc), width,
                    height, r, false);
    std::free(acc);
    return MP_SUCCESS;
}

int MP_MT_BlurRGB48BufferChannels02(int radius, int passes, int width, int height,
                                    const unsigned short* src, unsigned short* dst, int, int)
{
    const bool wide = NeedsWideSums(width, 65535, 0xFFFFFFFFull);
    return WithOwnTemp<unsigned short>(kFloor, radius, passes, width, height, src, dst, 3, true,
                                       [&](unsigned short* tmp) {
                                           return wide ? RunPasses<KindRGB02<uint64_t>>(
                                                             kFloor, radius, passes, width, height,
                                                             src, dst, tmp, false, false)
                                                       : RunPasses<KindRGB02<uint32_t>>(
                                                             kFloor, radius, passes, width, height,
                                                             src, dst, tmp, false, false);
                                       });
}

int MP_MT_BlurByteBufferWithTemp(int radius, int passes, int width, int height,
                                 const unsigned char* src, unsigned char* dst, int, int,
                                 unsigned char* temp)
{
    if (!temp)
        return MP_OUTOFMEMORY;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (TooManyPasses(passes))
        return MP_BADSIZE;
    if (!AnyPass(kCeilRemainder, radius, passes))
        return MP_SUCCESS;
    return RunPasses<KindByte>(kCeilRemainder, radius, passes, width, height, src, dst, temp,
                               false, false);
}

int MP_BlurFloatBuffer(int radius, int passes, int width, int height, const float* src, float* dst,
                       int, int)
{
    return WithOwnTemp<float>(kFloor, radius, passes, width, height, src, dst, 1, false, [&](float* tmp) {
        return RunPasses<KindFloat>(kFloor, radius, passes, width, height, src, dst, tmp, false, false);
    });
}

int MP_MT_BlurFloatRGBBuffer(int radius, int passes, int width, int height, const float* src,
                             float* dst, int, int)
{
    return WithOwnTemp<float>(kFloor, radius, passes, width, height, src, dst, 3, false, [&](float* tmp) {
        return RunPasses<KindFloatRGB>(kFloor, radius, passes, width, height, src, dst, tmp, false,
                                       false);
    });
}

// ---- Rectangle members -----------------------------------------------------------
// The values a whole-image run leaves in one rectangle, from the samples that
// rectangle depends on: each pass is computed over the rectangle grown by the
// radii of the passes after it, clipped to the image. Window sums are exact
// integers, so they do not depend on where a running sum starts.

namespace {

// A part of an image held in a buffer: value (x, y) at p[(y - oy) * stride + (x - ox) * CH].
template <typename T>
struct SRectPlane
{
    const T* p;
    size_t stride;
    int ox, oy;
};

template <class K>
struct RectPassJob
{
    K kind;
    SRectPlane<typename K::T> in;
    typename K::T* out;  // same layout rules as in, with the out* fields
    size_t outStride;
    int outX, outY;
    int width, height;   // the whole image
    int r;
    int x0, x1;          // output columns (image coordinates)
    int y0, y1;          // output rows
};

template <class K>
void RectRowTask(TaskFuncParams t)
{
    using A = uint64_t;
    constexpr int CH = K::CH;
    const RectPassJob<K>& job = *static_cast<const RectPassJob<K>*>(t.job);
    const int w = job.width, r = job.r;
    for (int y = t.y0; y < t.y1; ++y) {
        const typename K::T* in = job.in.p + size_t(y - job.in.oy) * job.in.stride;
        typename K::T* out = job.out + size_t(y - job.outY) * job.outStride;
        auto at = [&](int x, int c) { return A(in[size_t(std::clamp(x, 0, w - 1) - job.in.ox) * CH + c]); };
        for (int c = 0; c < CH; ++c) {
            A s = 0;
            for (int j = job.x0 - r; j <= job.x0 + r; ++j)
                s += at(j, c);
            // The last step reads nothing: the samples past it may lie outside the plane.
            for (int x = job.x0;; ++x) {
                out[size_t(x - job.outX) * CH + c] = job.kind.Row(s);
                if (x + 1 == job.x1)
                    break;
                s += at(x + r + 1, c);
                s -= at(x - r, c);
            }
        }
    }
}

template <class K>
void RectColTask(TaskFuncParams t)
{
    using A = uint64_t;
    using T = typename K::T;
    constexpr int CH = K::CH;
    constexpr int kChunk = 128;
    const RectPassJob<K>& job = *static_cast<const RectPassJob<K>*>(t.job);
    const int h = job.height, r = job.r;
    A acc[kChunk * CH];
    auto inRow = [&](int y) { return job.in.p + size_t(std::clamp(y, 0, h - 1) - job.in.oy) * job.in.stride; };
    for (int first = job.x0 + t.x0; first < job.x0 + t.x1; first += kChunk) {
        const int end = std::min(job.x0 + t.x1, first + kChunk);
        const size_t n = size_t(end - first) * CH;
        const size_t inOff = size_t(first - job.in.ox) * CH, outOff = size_t(first - job.outX) * CH;
        std::fill(acc, acc + n, A(0));
        for (int j = job.y0 - r; j <= job.y0 + r; ++j) {
            const T* row = inRow(j) + inOff;
            for (size_t i = 0; i < n; ++i)
                acc[i] += A(row[i]);
        }
        for (int y = job.y0;; ++y) {
            T* o = job.out + size_t(y - job.outY) * job.outStride + outOff;
            if (y + 1 == job.y1) {
                for (size_t i = 0; i < n; ++i)
                    o[i] = job.kind.Col(acc[i]);
                break;
            }
            const T* a = inRow(y + r + 1) + inOff;
            const T* s = inRow(y - r) + inOff;
            for (size_t i = 0; i < n; ++i) {
                o[i] = job.kind.Col(acc[i]);
                acc[i] += A(a[i]);
                acc[i] -= A(s[i]);
            }
        }
    }
}

// The rectangle [x0, x1) x [y0, y1) of dst as the whole-image run of the
// schedule (rule, total, passes) with chained passes leaves it.
template <class K>
int RunRectPasses(int rule, int total, int passes, int w, int h, const typename K::T* src, typename K::T* dst,
                  int x0, int y0, int x1, int y1)
{
    using T = typename K::T;
    constexpr int CH = K::CH;
    static_assert(std::is_integral_v<typename K::Acc> && !K::M02, "exact sums of every channel only");
    int radii[MP_MAX_BLUR_PASSES];
    int count = 0;
    RadiusSchedule sched(rule, total, passes);
    for (int k = 0; k < passes; ++k) {
        const int r = sched.Next();
        if (r <= 0) {
            if (rule == kCeilRemainder || rule == kPlusOneRemainder)
                break;
            continue;
        }
        radii[count++] = std::min(r, w - 1);
    }
    // grow[k]: how far pass k's output must reach beyond the rectangle.
    int64_t grow[MP_MAX_BLUR_PASSES + 1];
    grow[count] = 0;
    for (int k = count - 1; k >= 0; --k)
        grow[k] = grow[k + 1] + radii[k];
    auto clipX = [&](int64_t v) { return int(std::clamp<int64_t>(v, 0, w)); };
    auto clipY = [&](int64_t v) { return int(std::clamp<int64_t>(v, 0, h)); };
    const int bx0 = clipX(x0 - grow[0]), bx1 = clipX(int64_t(x1) + grow[0]);
    const int by0 = clipY(y0 - grow[0]), by1 = clipY(int64_t(y1) + grow[0]);
    const size_t stride = size_t(bx1 - bx0) * CH;
    // Two planes of the grown rectangle: row results, then column results.
    Pixels<T> block(bx1 - bx0, 2 * (by1 - by0), CH, true);
    if (!block.get())
        return MP_OUTOFMEMORY;
    T* rows = block.get();
    T* cols = rows + stride * size_t(by1 - by0);
    SRectPlane<T> in{src, size_t(w) * CH, 0, 0};
    for (int k = 0; k < count; ++k) {
        const int r = radii[k];
        const K kind(2 * r + 1);
        const int cx0 = clipX(x0 - grow[k + 1]), cx1 = clipX(int64_t(x1) + grow[k + 1]);
        const int cy0 = clipY(y0 - grow[k + 1]), cy1 = clipY(int64_t(y1) + grow[k + 1]);
        RectPassJob<K> job{kind, in, rows, stride, bx0, by0, w, h, r, cx0, cx1, clipY(y0 - grow[k]),
                           clipY(int64_t(y1) + grow[k])};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunRowRange(RectRowTask<K>, &tmpl, job.y0, job.y1);

        const bool last = k + 1 == count;
        job.in = SRectPlane<T>{rows, stride, bx0, by0};
        job.out = last ? dst : cols;
        job.outStride = last ? size_t(w) * CH : stride;
        job.outX = last ? 0 : bx0;
        job.outY = last ? 0 : by0;
        job.y0 = cy0;
        job.y1 = cy1;
        tmpl.y0 = 0;
        tmpl.y1 = 0;
        MP_MT_RunColumnBands(RectColTask<K>, &tmpl, cx1 - cx0);
        in = SRectPlane<T>{cols, stride, bx0, by0};
    }
    return MP_SUCCESS;
}

// Shared checks of the rectangle members; false when there is nothing to do
// (code set to the answer).
bool RectArgs(int passes, int w, int h, const void* src, const void* dst, int* x0, int* y0, int* x1, int* y1,
              int* code)
{
    *code = MP_SUCCESS;
    if (w <= 0 || h <= 0) {
        *code = MP_BADSIZE;
        return false;
    }
    if (!src || !dst) {
        *code = MP_ZEROPOINTER;
        return false;
    }
    if (TooManyPasses(passes)) {
        *code = MP_BADSIZE;
        return false;
    }
    *x0 = std::clamp(*x0, 0, w);
    *x1 = std::clamp(*x1, 0, w);
    *y0 = std::clamp(*y0, 0, h);
    *y1 = std::clamp(*y1, 0, h);
    return *x1 > *x0 && *y1 > *y0;
}

} // namespace

int MP_MT_BlurUnsignedShortBufferKernelSizeRect(int radius, int passes, int width, int height,
                                                const unsigned short* src, unsigned short* dst, int x0, int y0,
                                                int x1, int y1)
{
    int code = MP_SUCCESS;
    if (!RectArgs(passes, width, height, src, dst, &x0, &y0, &x1, &y1, &code))
        return code;
    if (!AnyPass(kCeilRemainder, radius, passes))
        return MP_SUCCESS;
    return RunRectPasses<KindU16<uint64_t>>(kCeilRemainder, radius, passes, width, height, src, dst, x0, y0, x1,
                                            y1);
}

int MP_MT_BlurRGB48BufferRect(int radius, int passes, int width, int height, const unsigned short* src,
                              unsigned short* dst, int x0, int y0, int x1, int y1)
{
    int code = MP_SUCCESS;
    if (!RectArgs(passes, width, height, src, dst, &x0, &y0, &x1, &y1, &code))
        return code;
    if (!AnyPass(kFloor, radius, passes)) {
        if (src != dst)
            for (int y = y0; y < y1; ++y) {
                const size_t first = (size_t(y) * size_t(width) + size_t(x0)) * 3;
                std::memcpy(dst + first, src + first, size_t(x1 - x0) * 6);
            }
        return MP_SUCCESS;
    }
    return RunRectPasses<KindRGB48<uint64_t>>(kFloor, radius, passes, width, height, src, dst, x0, y0, x1, y1);
}
