// The picture a print of the 3D view put into a PDF of Qt's writer, read back.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <cstdlib>
#include <vector>

// What a one-page PDF of Qt's writer shows: its first image and where the page draws it (in
// points from the page's bottom left, as the content stream's matrices place the unit square).
struct PrintedPicture {
  QImage image;
  QRectF placed;
  int pages = 0;
};
inline PrintedPicture ReadPrintedPicture(const QByteArray& pdf) {
  PrintedPicture out;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at, 12) != "/Type /Pages") ++out.pages;
  auto streamAfter = [&](qsizetype from) {
    const qsizetype begin = pdf.indexOf("stream\n", from) + 7, end = pdf.indexOf("endstream", begin);
    return begin >= 7 && end > begin ? pdf.mid(begin, end - begin) : QByteArray();
  };
  const qsizetype image = pdf.indexOf("/Subtype /Image");
  if (image < 0 || pdf.indexOf("/DCTDecode", image) < 0) return out;
  out.image = QImage::fromData(streamAfter(image), "JPEG").convertToFormat(QImage::Format_RGB32);
  // The page's content stream, flate-compressed: the matrices in force where the image is drawn.
  const qsizetype contents = pdf.indexOf("/Filter /FlateDecode");
  if (contents < 0) return out;
  // qUncompress wants the size to expect first, four bytes big-endian: a megabyte's room.
  const QByteArray packed = QByteArray("\x00\x10\x00\x00", 4) + streamAfter(contents);
  const QList<QByteArray> tokens = qUncompress(packed).simplified().split(' ');
  struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  };
  std::vector<Matrix> stack{Matrix{}};
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "q") stack.push_back(stack.back());
    else if (tokens[i] == "Q" && stack.size() > 1) stack.pop_back();
    else if (tokens[i] == "cm" && i >= 6) {
      const Matrix m{tokens[i - 6].toDouble(), tokens[i - 5].toDouble(), tokens[i - 4].toDouble(),
                     tokens[i - 3].toDouble(), tokens[i - 2].toDouble(), tokens[i - 1].toDouble()};
      const Matrix n = stack.back();
      stack.back() = {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
                      m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
    } else if (tokens[i] == "Do") {
      const Matrix& m = stack.back();
      out.placed = QRectF(QPointF(m.e, m.f), QPointF(m.e + m.a + m.c, m.f + m.b + m.d)).normalized();
      break;
    }
  }
  return out;
}

// The mean difference of two images of one size, over the three channels.
inline double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}
