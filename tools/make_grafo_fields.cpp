// Writes the deviation fields and the model pictures of the four drawing-test figures
// into a folder (assets/grafo when none is given). The outputs are committed; the build
// makes this program but never runs it.
//
//   cmake --build build --target make_grafo_fields
//   QT_QPA_PLATFORM=offscreen build/make_grafo_fields assets/grafo
//
// Per figure: STEM_X.txt and STEM_Y.txt, 160 lines (columns of cells from the left) of
// 120 comma-separated values (rows of cells from the bottom), the horizontal and the
// vertical displacement in cells to the nearest cell of the figure; and STEM.png, the
// figure drawn over the bounding box of its cells and a margin of two cells around it,
// so that the scene can stretch the picture over that box and margin and the picture
// lies on the cells it is judged by.

#include "tools/grafo/FieldGenerator.h"
#include "tools/grafo/GrafoFigures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The picture has twice the framebuffer's pixels, so that it stays sharp on a large
// window.
constexpr double pictureScale = 2;
constexpr double cellPixelsX = double(GrafoFigures::framebufferWidth) / GrafoFigures::cellsX;
constexpr double cellPixelsY = double(GrafoFigures::framebufferHeight) / GrafoFigures::cellsY;

QColor const guide(196, 190, 206);
QColor const start(32, 142, 96);

bool writeText(QString const& path, std::string const& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

bool writePicture(QString const& path, std::vector<GrafoFigures::Polyline> const& strokes,
    FieldGenerator::CellBox const& box)
{
    // The box runs from the centre of the first figure cell to the centre of the last,
    // widened by the margin that keeps the guide line whole at the box's edges.
    double const m = GrafoFigures::pictureMarginCells;
    double x0 = (box.minX - m) * cellPixelsX, x1 = (box.maxX + m) * cellPixelsX;
    double y0 = (box.minY - m) * cellPixelsY, y1 = (box.maxY + m) * cellPixelsY;
    QImage image(qRound((x1 - x0) * pictureScale), qRound((y1 - y0) * pictureScale),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    auto toPicture = [&](Platform::Vec2 p) {
        return QPointF((p.x - x0) * image.width() / (x1 - x0), (y1 - p.y) * image.height() / (y1 - y0));
    };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(guide, 22 * pictureScale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (auto const& stroke : strokes) {
        QPainterPath path(toPicture(stroke.front()));
        for (size_t k = 1; k < stroke.size(); ++k)
            path.lineTo(toPicture(stroke[k]));
        painter.drawPath(path);
    }
    // Where the pen starts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(start);
    for (auto const& stroke : strokes)
        painter.drawEllipse(toPicture(stroke.front()), 15 * pictureScale, 15 * pictureScale);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/grafo");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_grafo_fields: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    for (int figure = 0; figure < GrafoFigures::count; ++figure) {
        auto strokes = GrafoFigures::strokes(figure);
        auto field = FieldGenerator::generate(strokes);
        QString stem = folder + "/" + QString::fromStdString(GrafoFigures::stem(figure));
        bool written = writeText(stem + "_X.txt", FieldGenerator::toText(field.dx, field.tamX, field.tamY))
            && writeText(stem + "_Y.txt", FieldGenerator::toText(field.dy, field.tamX, field.tamY))
            && writePicture(stem + ".png", strokes, FieldGenerator::figureBox(field));
        if (!written) {
            std::fprintf(stderr, "make_grafo_fields: cannot write %s\n", qPrintable(stem));
            return 1;
        }
        std::printf("%s: written\n", qPrintable(stem));
    }
    return 0;
}
