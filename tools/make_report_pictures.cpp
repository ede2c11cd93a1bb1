// Draws the pictures of the PDF report and the drawing viewer's placeholder into assets/.
// The outputs are committed; the build does not run this.
//
//   g++ -std=c++20 -fPIC tools/make_report_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_report_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_report_pictures assets
//
// MediaPosturographyReport/background.jpg is a whole 1920 x 2715 page: white, with a band
// in the house magenta across the top and a footer naming the program. logo_informe.jpg is
// the 210 x 210 mark placed in the page's top-right corner. results/sin_dibujo.png is what
// the drawing viewer shows for a drawing that is missing.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

// The colours of platform/ui/Theme.h.
QColor const primary(237, 25, 109);
QColor const primarySoft(252, 232, 242);
QColor const page(255, 255, 255);
QColor const border(222, 216, 226);
QColor const ink(35, 31, 44);
QColor const muted(104, 98, 114);
QColor const header(44, 36, 58);

QFont font(int pixels, int weight)
{
    QFont f("Open Sans");
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

bool save(QImage const& image, QString const& path, char const* format, int quality)
{
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

QImage background()
{
    int const w = 1920, h = 2715;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A band across the top, over the title and the logo.
    p.fillRect(0, 0, w, 18, primary);
    // A rule that closes the heading, above where the snapshot is placed.
    p.fillRect(60, 300, w - 120, 4, primarySoft);
    // The footer: the program's name, and a soft band.
    p.fillRect(0, h - 120, w, 120, primarySoft);
    p.fillRect(0, h - 124, w, 4, primary);
    p.setPen(primary);
    p.setFont(font(44, QFont::Bold));
    p.drawText(QRect(60, h - 120, 600, 120), Qt::AlignLeft | Qt::AlignVCenter, "Marevo");
    p.setPen(muted);
    p.setFont(font(30, QFont::Normal));
    p.drawText(QRect(w - 960, h - 120, 900, 120), Qt::AlignRight | Qt::AlignVCenter, "TORVEX");
    return image;
}

QImage logo()
{
    int const size = 210;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(8, 8, size - 16, size - 16), 36, 36);
    p.fillPath(card, primary);
    p.setPen(Qt::white);
    p.setFont(font(112, QFont::Bold));
    p.drawText(QRect(8, 14, size - 16, 130), Qt::AlignCenter, "M");
    p.setFont(font(34, QFont::DemiBold));
    p.drawText(QRect(8, 134, size - 16, 50), Qt::AlignCenter, "Marevo");
    return image;
}

QImage missingDrawing()
{
    int const size = 400;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 6, Qt::DashLine));
    p.drawRoundedRect(QRectF(12, 12, size - 24, size - 24), 24, 24);
    // A faint trace crossed out: no drawing was kept for this figure.
    QPainterPath trace;
    trace.moveTo(110, 250);
    trace.cubicTo(150, 120, 200, 320, 240, 190);
    trace.cubicTo(260, 130, 290, 170, 300, 150);
    p.setPen(QPen(muted, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trace);
    p.setPen(QPen(primary, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(200, 200), 130, 130);
    p.drawLine(QPointF(108, 292), QPointF(292, 108));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    QString root = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(root + "/MediaPosturographyReport") || !QDir().mkpath(root + "/results")) {
        std::fprintf(stderr, "cannot create the folders under %s\n", argv[1]);
        return 1;
    }
    bool ok = save(background(), root + "/MediaPosturographyReport/background.jpg", "JPEG", 85)
        && save(logo(), root + "/MediaPosturographyReport/logo_informe.jpg", "JPEG", 92)
        && save(missingDrawing(), root + "/results/sin_dibujo.png", "PNG", -1);
    return ok ? 0 : 1;
}
