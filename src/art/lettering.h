#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The guide's own lettering: a small serif alphabet stored as pen strokes
// (lettering.cpp) and a rasteriser that draws them without any font. Strokes
// are round-ended segments whose width may change along the stroke, so stems
// come out thick and hairlines thin.
namespace art::detail {

// A coverage grid: each picture pixel is split into sub x sub samples, and a
// stroke marks every sample whose centre it covers.
class Ink {
public:
    Ink(int width, int height, int sub);

    // A segment from (x0, y0) to (x1, y1) in picture pixels, r0 and r1 the
    // half-widths at its two ends.
    void segment(double x0, double y0, double r0, double x1, double y1, double r1);

    // How many of the pixel's sub x sub samples are inked.
    int coverage(int x, int y) const;
    bool inked(int x, int y) const { return coverage(x, y) * 2 > m_sub * m_sub; }

private:
    int m_width;
    int m_height;
    int m_sub;
    std::vector<unsigned char> m_samples;
};

// How a line of lettering is set. Glyph units: capitals 100 tall, small
// letters 62, ascenders 106, descenders 32 below the baseline.
struct TextStyle {
    double scale = 0.13;   // picture pixels per glyph unit
    double slant = 0.0;    // italic shear: x moves right by slant * height
    double weight = 1.0;   // stroke widths are multiplied by this
    double minWidth = 0.0; // and never drawn thinner than this many pixels
    double tracking = 0.0; // extra glyph units after every letter
};

// The width of a line in picture pixels, from the left edge of its first
// letter's advance to the end of its last.
double textWidth(const QString &text, const TextStyle &style);

// Sets a line with its baseline at y = baseline and its advance starting at x.
void drawText(Ink &ink, const QString &text, double x, double baseline, const TextStyle &style);

} // namespace art::detail
