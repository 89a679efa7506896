// Qt Widgets backend: see qt_art.h for what it implements and leaves out.
#include "forms/qt/qt_art.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <iterator>
#include <map>

#include "forms/qt/qt_text.h"

namespace forms::qt {

namespace {

// An embedded file of res/.
QString Art(const QString& file) { return QStringLiteral(":/quillmoss/") + file; }

// The artwork of an icon group. Each size is drawn from the picture made
// for it, else from the smallest larger one scaled down, never from a
// smaller one scaled up (but past the largest). The sizes offered are the
// style's; the window system asks for each in device pixels, which at a
// scale of 1.5 are the 24 and 48 pixel pictures themselves.
class ArtIconEngine final : public QIconEngine {
 public:
  ArtIconEngine(std::map<int, QPixmap> art, QList<QSize> offered) : art_(std::move(art)), offered_(std::move(offered)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (art_.empty() || side <= 0) return {};
    auto it = art_.lower_bound(side);
    if (it == art_.end()) --it;
    QPixmap pm = it->second;
    if (pm.width() != side) pm = pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * dpr, mode, state);
    pm.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect, pm);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return offered_; }
  QIconEngine* clone() const override { return new ArtIconEngine(*this); }
  QString key() const override { return QStringLiteral("QuillmossArt"); }
  bool isNull() override { return art_.empty(); }

 private:
  std::map<int, QPixmap> art_;  // by width
  QList<QSize> offered_;
};

}  // namespace

QPixmap Picture(const std::string& name, int side) {
  // The sizes at which the pictures' art is drawn.
  constexpr int kDrawn[] = {24, 36, 48};
  int from = kDrawn[std::size(kDrawn) - 1];
  for (int z : kDrawn)
    if (z >= side) {
      from = z;
      break;
    }
  const QString suffix = from == 24 ? QString() : QStringLiteral("-%1").arg(from);
  QPixmap pm(Art(ToQ(name) + suffix + QStringLiteral(".png")));
  if (!pm.isNull() && pm.width() != side) pm = pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return pm;
}

QCursor HandCursor() {
  const QPixmap hand(Art(QStringLiteral("hand.png")));
  return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 12, 9);
}

QIcon GroupIcon(const std::string& group) {
  static std::map<std::string, QIcon> loaded;
  auto it = loaded.find(group);
  if (it != loaded.end()) return it->second;
  const QString base = ToQ(group).toLower() + QLatin1Char('-');
  std::map<int, QPixmap> art;
  for (int s : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm;
    if (pm.load(Art(base + QString::number(s) + QStringLiteral(".png")))) art.emplace(pm.width(), pm);
  }
  QIcon icon;
  if (!art.empty()) {
    // The style's large and small icon sizes; with Qt's scaling the window
    // system asks for them in device pixels.
    QStyle* style = QApplication::style();
    QList<QSize> offered;
    for (const QStyle::PixelMetric metric : {QStyle::PM_SmallIconSize, QStyle::PM_LargeIconSize}) {
      const int size = style->pixelMetric(metric);
      if (!offered.contains(QSize(size, size))) offered << QSize(size, size);
    }
    icon = QIcon(new ArtIconEngine(std::move(art), offered));
  }
  loaded.emplace(group, icon);
  return icon;
}

}  // namespace forms::qt
