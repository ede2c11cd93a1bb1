// Draws the preview frames of the six exercises and the two arm pictures of the exercise
// selection into assets/previews/. The outputs are committed; the build does not run this.
//
//   g++ -std=c++20 -fPIC tools/make_previews.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_previews
//   QT_QPA_PLATFORM=offscreen /tmp/make_previews assets/previews
//
// Every frame is 480 x 360: a tablet's glass seen from above with a hand on it, in the
// house colours (magenta for what the patient does, green for what is done).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A table in main pairs each output name with a drawing function, and main calls that function for
// frames 0 to 3 on a new image and saves the result. Each exercise function first calls drawGlass,
// which paints the whole image and leaves a clip on the painter, and then adds its own marks. Two
// of them call drawHand and place marks on the fingertips it returns. The arm pictures use
// drawHand without the glass, on a transparent image.
QColor const primary(237, 25, 109);
QColor const primarySoft(252, 232, 242);
QColor const success(32, 142, 96);
QColor const page(246, 244, 247);
QColor const glass(255, 255, 255);
QColor const border(222, 216, 226);
QColor const ink(35, 31, 44);
QColor const muted(104, 98, 114);
QColor const skin(236, 214, 200);
QColor const skinLine(150, 120, 108);

// drawGlass scales with these two, but the hands, marks and paths use fixed coordinates, so a new
// size means moving those as well.
int const width = 480;
int const height = 360;

struct Finger {
    QPointF base;
    double angle; // degrees, 0 pointing up, clockwise positive
    double length;
};

// Image y grows downwards, hence the minus on the cosine: angle 0 puts the tip straight above the
// base, and 90 puts it to the right.
QPointF tipOf(Finger const& f)
{
    double a = f.angle * M_PI / 180.0;
    return { f.base.x() + std::sin(a) * f.length, f.base.y() - std::cos(a) * f.length };
}

// A right hand seen from above, palm down, fingers up; `curl` shortens each finger (0 to
// 1) as it bends towards the palm. A left hand is the mirror image.
std::vector<QPointF> drawHand(
    QPainter& p, QPointF wrist, double scale, std::vector<double> curl, bool left = false)
{
    // A shorter list is padded with straight fingers, so the loops below can index all five.
    curl.resize(5, 0.0);
    double s = scale;
    // The sign flips the x offsets and the angles. The palm and arm are symmetric about the wrist
    // and need no flip.
    double m = left ? -1 : 1;
    std::vector<Finger> fingers {
        { wrist + QPointF(m * -58 * s, -70 * s), m * -52, 62 * s }, // thumb
        { wrist + QPointF(m * -34 * s, -128 * s), m * -8, 78 * s },
        { wrist + QPointF(m * -9 * s, -134 * s), m * 0, 86 * s },
        { wrist + QPointF(m * 16 * s, -130 * s), m * 7, 80 * s },
        { wrist + QPointF(m * 38 * s, -120 * s), m * 16, 64 * s },
    };
    // Same order as the fingers, thumb first.
    std::vector<double> thickness { 30, 27, 27, 26, 23 };
    // A full curl still leaves 45% of the length. The raised index in tapping has curl 0.45, so 78
    // becomes about 58.7 before scaling.
    for (size_t i = 0; i < fingers.size(); ++i)
        fingers[i].length *= 1.0 - 0.55 * curl[i];

    QPainterPath palm;
    palm.addRoundedRect(QRectF(wrist.x() - 52 * s, wrist.y() - 140 * s, 104 * s, 128 * s), 40 * s, 40 * s);
    QPainterPath arm;
    arm.addRoundedRect(QRectF(wrist.x() - 40 * s, wrist.y() - 30 * s, 80 * s, 90 * s), 20 * s, 20 * s);

    // The round cap extends past the tip by half the pen width, so the tip is the centre of the
    // rounded end and not its outer edge.
    auto strokeFingers = [&](QColor colour, double extra) {
        for (size_t i = 0; i < fingers.size(); ++i) {
            QPen pen(colour, (thickness[i] + extra) * s, Qt::SolidLine, Qt::RoundCap);
            p.setPen(pen);
            p.drawLine(fingers[i].base, tipOf(fingers[i]));
        }
    };
    p.setBrush(Qt::NoBrush);
    // The outline is a wider stroke laid under the skin-coloured one: 5 extra units leave 2.5
    // showing on each side.
    strokeFingers(skinLine, 5);
    p.setPen(QPen(skinLine, 2.5 * s));
    p.setBrush(skin);
    p.drawPath(arm);
    p.drawPath(palm);
    // Drawn after the palm so that the skin covers the palm's outline where the fingers join it.
    strokeFingers(skin, 0);
    // Nails mark the tips, which is what touches the glass.
    std::vector<QPointF> tips;
    for (size_t i = 0; i < fingers.size(); ++i) {
        QPointF tip = tipOf(fingers[i]);
        tips.push_back(tip);
        double a = fingers[i].angle * M_PI / 180.0;
        // A step of 7 units along the finger; subtracting it moves the nail from the tip back
        // towards the base.
        QPointF back(std::sin(a) * 7 * s, -std::cos(a) * 7 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(248, 232, 224));
        p.drawEllipse(tip - back, 7 * s, 8 * s);
    }
    // Index 0 is the thumb and 4 the little finger, for either hand.
    return tips;
}

void drawGlass(QPainter& p)
{
    p.fillRect(QRect(0, 0, width, height), page);
    p.setPen(QPen(border, 3));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(14, 14, width - 28, height - 28), 22, 22);
    // What lies on the glass stays inside its edge.
    QPainterPath edge;
    edge.addRoundedRect(QRectF(16, 16, width - 32, height - 32), 20, 20);
    // The clip stays set after this returns. The hands rely on it, as their wrists lie below the
    // image's bottom edge.
    p.setClipPath(edge);
}

void touch(QPainter& p, QPointF at, double radius, QColor colour, bool ripple)
{
    if (ripple) {
        for (int i = 1; i <= 2; ++i) {
            QColor c = colour;
            // The rings fade outwards: 0.35, then 0.175.
            c.setAlphaF(0.35 / i);
            p.setPen(QPen(c, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, radius + 10.0 * i, radius + 10.0 * i);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, radius, radius);
}

void caption(QPainter& p, QString const& text)
{
    QFont font("Open Sans");
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(muted);
    p.drawText(QRectF(30, 24, width - 60, 34), Qt::AlignLeft | Qt::AlignVCenter, text);
}

using Frame = std::function<void(QPainter&, int)>;

void tapping(QPainter& p, int frame)
{
    drawGlass(p);
    bool down = frame % 2 == 1;
    // Integer division: the captions for frames 0 to 3 read 3, 7, 7 and 15.
    int taps = (frame + 1) / 2 + (frame == 3 ? 1 : 0);
    caption(p, QString("%1").arg(taps * 4 + 3));
    // The index finger lifts and taps; the others rest curled.
    auto tips = drawHand(p, QPointF(230, 395), 1.55, { 0.3, down ? 0.05 : 0.45, 0.7, 0.7, 0.7 });
    if (down)
        touch(p, tips[1] + QPointF(0, -4), 14, primary, true);
}

void fingers(QPainter& p, int frame)
{
    drawGlass(p);
    auto tips = drawHand(p, QPointF(240, 400), 1.5, { 0, 0, 0, 0, 0 });
    // Starts at 1 to skip the thumb; frame 0 marks the index finger and frame 3 the little one.
    for (int i = 1; i <= 4; ++i) {
        bool pressed = i == frame + 1;
        QColor ring = pressed ? primary : border;
        p.setPen(QPen(ring, pressed ? 5 : 3));
        p.setBrush(pressed ? primarySoft : QColor(Qt::transparent));
        p.drawEllipse(tips[static_cast<size_t>(i)] + QPointF(0, -6), 22, 22);
    }
}

void pinch(QPainter& p, int frame)
{
    drawGlass(p);
    // One entry per frame, so the frame must be 0 to 3. The last entry repeats the second, which
    // leads back to the first.
    double gaps[] = { 150, 95, 40, 95 };
    double gap = gaps[frame];
    // The extra 20 on each side makes room for the discs of radius 18. The caption uses the gap
    // alone: 150 reads 5.0 cm, although the centres are 190 apart in x.
    QPointF thumb(240 - gap / 2 - 20, 215);
    QPointF index(240 + gap / 2 + 20, 175);
    p.setPen(QPen(primary, 4, Qt::DashLine, Qt::RoundCap));
    p.drawLine(thumb, index);
    touch(p, thumb, 18, primary, false);
    touch(p, index, 18, primary, false);
    caption(p, QString("%1 cm").arg(gap / 30.0, 0, 'f', 1));
}

void flexion(QPainter& p, int frame)
{
    drawGlass(p);
    double opens[] = { 1.0, 0.7, 0.42, 0.7 };
    double k = opens[frame];
    QPointF centre(240, 200);
    std::vector<QPointF> tips;
    // Negative angles point up on the image. They run from left to right, which keeps the polygon
    // from crossing itself.
    double angles[] = { -150, -100, -80, -60, -30 };
    double radii[] = { 110, 130, 138, 130, 110 };
    // The points shrink towards (240, 260). The first goes from about (130, 205) at 1.0 to (194,
    // 237) at 0.42.
    for (int i = 0; i < 5; ++i) {
        double a = angles[i] * M_PI / 180.0;
        tips.emplace_back(
            centre.x() + std::cos(a) * radii[i] * k * 1.15, centre.y() + 60 + std::sin(a) * radii[i] * k);
    }
    QPolygonF polygon(QList<QPointF>(tips.begin(), tips.end()));
    QColor fill = primary;
    fill.setAlphaF(0.18);
    p.setPen(QPen(primary, 3));
    p.setBrush(fill);
    p.drawPolygon(polygon);
    for (auto const& t : tips)
        touch(p, t, 13, primary, false);
}

void drawing(QPainter& p, int frame)
{
    drawGlass(p);
    QPainterPath model;
    model.moveTo(110, 280);
    model.lineTo(110, 90);
    model.lineTo(240, 230);
    model.lineTo(370, 90);
    model.lineTo(370, 280);
    p.setPen(QPen(border, 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(model);
    double done = (frame + 1) / 4.0;
    QPainterPath trace;
    int steps = 120;
    // 30, 60, 90 and 120 steps for the four frames; the last one reaches the end of the model.
    int last = static_cast<int>(steps * done);
    QPointF end;
    for (int i = 0; i <= last; ++i) {
        // The finger's line wavers a little around the model.
        QPointF at = model.pointAtPercent(static_cast<double>(i) / steps);
        // The offset depends only on the step, so each frame repeats the previous trace and
        // extends it. At 4 pixels per axis it stays within the 26-pixel model line.
        at += QPointF(std::sin(i * 0.45) * 4, std::cos(i * 0.3) * 4);
        if (i == 0)
            trace.moveTo(at);
        else
            trace.lineTo(at);
        end = at;
    }
    p.setPen(QPen(primary, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    touch(p, end, 15, primary, true);
}

void coordination(QPainter& p, int frame)
{
    drawGlass(p);
    // Gives 5, 12, 19 and 26 of the 32 targets. It must stay below 32, or no target is picked as
    // next and the final mark lands at (0, 0).
    int done = 5 + frame * 7;
    int n = 0;
    QPointF next;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col, ++n) {
            QPointF at(60 + col * 51.4, 90 + row * 62);
            if (n < done) {
                touch(p, at, 14, success, false);
            } else {
                if (n == done)
                    next = at;
                p.setPen(QPen(primary, 4));
                p.setBrush(glass);
                p.drawEllipse(at, 14, 14);
            }
        }
    }
    // Drawn after the grid so that no later ring covers its ripple.
    touch(p, next, 15, primary, true);
}

void armPicture(QString const& path, bool left)
{
    QImage image(260, 260, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and here nothing else paints the corners outside the
    // disc.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(primarySoft);
    p.drawEllipse(QPointF(130, 130), 124, 124);
    drawHand(p, QPointF(130, 258), 1.05, { 0, 0, 0, 0, 0 }, left);
    p.end();
    image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString folder = argc > 1 ? argv[1] : "assets/previews";
    QDir().mkpath(folder);
    struct Exercise {
        char const* name;
        Frame draw;
    };
    std::vector<Exercise> exercises {
        { "tapping", tapping },
        { "dedos", fingers },
        { "pinza", pinch },
        { "flexoextension", flexion },
        { "grafo", drawing },
        { "coordinacion", coordination },
    };
    for (auto const& e : exercises) {
        // The pinch and flexion tables hold four entries, so more frames need longer tables.
        for (int frame = 0; frame < 4; ++frame) {
            QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            e.draw(p, frame);
            // Painting must finish before the image is saved.
            p.end();
            QString path = QString("%1/%2_%3.png").arg(folder, e.name).arg(frame);
            if (!image.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    armPicture(folder + "/mano_derecha.png", false);
    armPicture(folder + "/mano_izquierda.png", true);
    return 0;
}
