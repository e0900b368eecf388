#pragma once
// The exposures a series held before a load that adds to it, as they were.
// The load's preparation and first fusion run change them in place: aligned
// toward a master that may be one of the new images, cropped, evened out,
// de-ghosted, re-weighted, their previews rebuilt. Their fields, the series'
// sizes and its master are noted when the load starts; each buffer is copied
// only before the load first changes it. A cancelled load puts all of it back
// (Restore); a load that completes drops the copies with this object.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CExposure;
class CExposureSeries;

class CHeldExposures
{
public:
    // The parts of an exposure a step is about to change. Either full-size
    // part brings the previews along (image, fusion weights and painted
    // weights at preview size: rebuilt after such a change, and reallocated
    // together).
    enum EPart : unsigned
    {
        ePART_IMAGE = 1,      // the full-size image
        ePART_PAINTED = 2,    // the full-size painted weight map
        ePART_PREVIEWS = 4,
    };

    // Notes the series' first count exposures (those held before the load).
    CHeldExposures(CExposureSeries& series, int count);
    ~CHeldExposures();
    CHeldExposures(const CHeldExposures&) = delete;
    CHeldExposures& operator=(const CHeldExposures&) = delete;

    // Copies the parts of the exposure that are not kept yet. True when it
    // is no held exposure or its parts are kept; false when a copy cannot be
    // allocated: the step must then leave the exposure as it is. Callable
    // from worker threads, for one exposure by one thread at a time.
    bool Keep(const CExposure* exposure, unsigned parts);
    // Keep of every held exposure, side by side on the job pool; false (a
    // copy kept or not) when one could not be kept.
    bool KeepAll(unsigned parts);
    // A result buffer of the series that a crop or new preview size is about
    // to replace: the first one of each is taken over (buffer becomes null)
    // and given back by Restore; later ones stay the caller's.
    void TakeResultImage(uint16_t*& buffer);
    void TakeResultPreview(uint16_t*& buffer);

    // The held exposures and the series as noted, the copies given back to
    // them. The exposures the load added must be out of the list already.
    void Restore();

    // Bytes copied so far.
    uint64_t CopiedBytes() const;

private:
    struct SHeld;
    CExposureSeries& m_S;
    std::vector<SHeld> m_vHeld;                               // in list order
    std::vector<std::pair<const CExposure*, size_t>> m_vIndex;   // by exposure, for Keep
    int m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight;
    CExposure* m_pMaster;
    bool m_bImageTaken = false, m_bPreviewTaken = false;
    uint16_t* m_pResultImage = nullptr;
    uint16_t* m_pResultPreview = nullptr;
};
