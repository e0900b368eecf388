#pragma once
// Exposure metadata helpers: capture times of batch files, the shutter-speed
// text of the EXIF table, GPS texts in degrees.

#include <QString>

#include <cstdint>

struct FIBITMAP;
class CExposureBatch;

// Sets the exposure's m_iCaptureTime from the EXIF "DateTime" tag of the
// bitmap: seconds since 1980-01-01 00:00:00, or -1 without a valid date.
void ReadCaptureTime(CExposureBatch* exposure, FIBITMAP* bitmap);

// "YYYY:MM:DD hh:mm:ss" to seconds since 1980-01-01 00:00:00; -1 for a text
// that is not such a date or a year outside 1980..2054.
int64_t CaptureTimeFromText(const QString& text);

// Shutter-speed denominator k snapped to the nearest standard speed when it
// lies within that speed's window.
int SnapShutterSpeed(int k);

// Parsed ExposureTime text ("1/250 sec", "13/10 sec", "30 sec"): the text
// shown in the table and the time in seconds.
void ParseExposureTime(const QString& value, QString* shown, float* seconds);

// "degrees:minutes:seconds.hundredths" to "%.8f" degrees; empty for an empty text.
QString GpsTextToDegrees(const QString& text);
