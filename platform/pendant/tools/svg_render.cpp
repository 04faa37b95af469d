// svg-render MANIFEST SVG_DIR OUT_DIR: renders SVG drawings to PNG pictures of fixed sizes.
// Each manifest line is "name width height" (name = output file, e.g. "add.png"; its drawing is
// SVG_DIR/<name without .png>.svg). Blank lines and lines starting with '#' are skipped.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns exit status 1, so main can return fail(...) directly.
int fail(const QString& text) {
  std::fprintf(stderr, "svg-render: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg-render MANIFEST SVG_DIR OUT_DIR\n");
    return 2;
  }
  // Set before QGuiApplication is built, so rendering needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString manifestPath = QString::fromLocal8Bit(argv[1]);
  const QString svgDir = QString::fromLocal8Bit(argv[2]);
  const QString outDir = QString::fromLocal8Bit(argv[3]);

  QFile manifest(manifestPath);
  if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) return fail("cannot read " + manifestPath);
  QTextStream in(&manifest);
  int lineNo = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++lineNo;
    if (line.isEmpty() || line.startsWith('#')) continue;
    // Fields split on spaces with empty ones skipped, e.g. "add.png 24 24" gives width 24, height
    // 24 and the drawing SVG_DIR/add.svg; a line without exactly three fields leaves okW false and
    // fails.
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    bool okW = false, okH = false;
    const int width = parts.size() == 3 ? parts[1].toInt(&okW) : 0;
    const int height = parts.size() == 3 ? parts[2].toInt(&okH) : 0;
    // Sizes must be 1 to 4096, and a name without '/' keeps the output inside OUT_DIR; the first
    // bad line stops the run, leaving earlier pictures written.
    if (!okW || !okH || width <= 0 || height <= 0 || width > 4096 || height > 4096 ||
        parts[0].contains('/') || !parts[0].endsWith(".png")) {
      return fail(QString("%1:%2: expected \"name.png width height\"").arg(manifestPath).arg(lineNo));
    }
    const QString name = parts[0];
    // left(size - 4) strips the ".png" suffix.
    const QString svgPath = svgDir + '/' + name.left(name.size() - 4) + ".svg";
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) return fail("cannot render " + svgPath);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent keeps what the drawing does not cover transparent in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    // Painting is ended before the save so that the image is complete.
    painter.end();
    const QString outPath = outDir + '/' + name;
    if (!image.save(outPath, "PNG")) return fail("cannot write " + outPath);
  }
  return 0;
}
