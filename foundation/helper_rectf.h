#pragma once
// A rectangle of four doubles, used for positions relative to an image
// (0..1 in each axis). A registered meta-type, so it travels through queued
// connections and QVariant.

#include <QMetaType>

namespace Helper {

struct CRectF
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    CRectF() = default;
    CRectF(double left, double top, double w, double h) : x(left), y(top), width(w), height(h) {}

    bool operator==(const CRectF& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const CRectF& other) const { return !(*this == other); }
};

// Registers the type under its name "Helper::CRectF" (idempotent); returns its id.
inline int RegisterRectFMetaType()
{
    return qRegisterMetaType<Helper::CRectF>("Helper::CRectF");
}

} // namespace Helper

Q_DECLARE_METATYPE(Helper::CRectF)
