/*
 * Plays a JSON array of steps against the running host inside a private event loop and writes PNG
 * pictures of the page area or of the whole window stack. screenshotWalk reads and checks the
 * file, shows the first program page and hands the steps to Walk, whose run() blocks until
 * finish() exits the loop with 0 or 1. Each step queues the next on a timer tied to loop_, so
 * clicks and page changes get time to show, and done_ makes every later step return once fail() or
 * finish() has run. Widgets are found by object name across the visible windows, popups last.
 */
#include "screenshot_walk.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <iostream>

#include "pendio/host/host.h"

namespace telm::pendio::host {
namespace {

// Time a click gets to show what it opened before the next step.
constexpr int kClickSettleMs = 300;

// Depth-first over visible widgets; each name match counts `remaining` down and the match seen at
// 0 is returned, so index 1 skips the first match and returns the second. The counter is passed by
// reference, so the count carries on from one window into the next. An invisible widget hides its
// whole subtree, and child windows are skipped because windows() visits them on their own.
QWidget* findNamed(QWidget* root, const QString& name, int& remaining) {
  if (!root->isVisible()) return nullptr;
  if (root->objectName() == name && remaining-- == 0) return root;
  for (QObject* child : root->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    if (QWidget* found = findNamed(widget, name, remaining)) return found;
  }
  return nullptr;
}

// The visible windows bottom to top: the main window, the dialogs, the menus and popups.
QList<QWidget*> windows(QWidget* main) {
  QList<QWidget*> dialogs;
  QList<QWidget*> popups;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == main || !w->isVisible()) continue;
    (w->windowType() == Qt::Popup ? popups : dialogs) << w;
  }
  // The main window always comes first even when hidden, so matches in it are counted before any
  // dialog's.
  return QList<QWidget*>{main} + dialogs + popups;
}

QWidget* findWidget(QWidget* main, const QString& name, int index) {
  int remaining = index;
  for (QWidget* window : windows(main))
    if (QWidget* found = findNamed(window, name, remaining)) return found;
  return nullptr;
}

// The changing button is always the left one; `buttons` is the state after the event: LeftButton
// for a press, NoButton for a release.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
  QMouseEvent event(type, local, target->mapTo(target->window(), local), target->mapToGlobal(local), Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

class Walk {
 public:
  Walk(Host& host, QJsonArray steps, QString dir, GrabObserver observer)
      : host_(host), steps_(std::move(steps)), dir_(std::move(dir)), observer_(std::move(observer)) {}

  int run() {
    // step(0) is queued rather than called so that it runs inside exec(); exec() returns the code
    // given to finish().
    QTimer::singleShot(0, &loop_, [this] { step(0); });
    return loop_.exec();
  }

 private:
  void fail(const std::string& message) {
    std::cerr << "pendio-host: screenshot walk: " << message << "\n";
    finish(1);
  }

  void finish(int code) {
    // Only the first finish counts: a later fail cannot change an exit code already given.
    if (done_) return;
    done_ = true;
    // A menu still open runs its own loop: close it so that the walk's loop can end.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    loop_.exit(code);
  }

  QWidget* mainWindow() const { return host_.pageArea()->window(); }

  // Dispatches on the first key present in the order wait, teach, page, grab, click; a step
  // holding several keys runs only the first.
  void step(int i) {
    if (done_) return;
    if (i >= steps_.size()) return finish(0);
    const QJsonObject s = steps_[i].toObject();
    const std::string where = "step " + std::to_string(i + 1);
    if (s.contains("wait")) {
      // A negative wait counts as 0.
      QTimer::singleShot(std::max(0, s.value("wait").toInt()), &loop_, [this, i] { step(i + 1); });
    } else if (s.contains("teach")) {
      host_.interaction().answerDelayMs = std::max(0, s.value("teach").toInt());
      QTimer::singleShot(0, &loop_, [this, i] { step(i + 1); });
    } else if (s.contains("page")) {
      showPage(s.value("page").toString().toStdString(), where);
      QTimer::singleShot(kClickSettleMs, &loop_, [this, i] { step(i + 1); });
    } else if (s.contains("grab")) {
      // A failed grab sets done_, so the queued next step returns at once.
      grab(s, where);
      QTimer::singleShot(0, &loop_, [this, i] { step(i + 1); });
    } else if (s.contains("click")) {
      // The next step is due even when the click opens a menu that runs its own loop.
      QTimer::singleShot(kClickSettleMs, &loop_, [this, i] { step(i + 1); });
      click(s, where);
    } else {
      fail(where + ": expected \"click\", \"wait\", \"page\", \"teach\" or \"grab\"");
    }
  }

  void grab(const QJsonObject& s, const std::string& where) {
    const std::string name = s.value("grab").toString().toStdString();
    const QString what = s.value("what").toString("page");
    if (name.empty() || (what != "page" && what != "window")) return fail(where + ": bad grab step");
    // what defaults to "page" when the step gives none.
    const QImage picture = what == "page" ? host_.pageArea()->grab().toImage() : windowPicture(mainWindow());
    // For name "a/b" and dir "out" the path is "out/a_b.png".
    const QString path = dir_ + "/" + QString::fromStdString(pictureFileName(name)) + ".png";
    if (!picture.save(path, "PNG")) return fail("cannot write " + path.toStdString());
    std::cout << "screenshot " << path.toStdString() << std::endl;
    if (observer_) observer_(name, what.toStdString());
  }

  void showPage(const std::string& name, const std::string& where) {
    for (int i = 0; i < static_cast<int>(host_.pages().size()); ++i) {
      const HostPage& page = host_.pages()[i];
      // Matches by registration name or by title; the first page matching either wins.
      if (page.name == name || page.title == name) return host_.showPage(i);
    }
    fail(where + ": no page \"" + name + "\"");
  }

  void click(const QJsonObject& s, const std::string& where) {
    const QString name = s.value("click").toString();
    const int index = s.value("index").toInt(0);
    // An empty name is refused like a missing widget.
    QWidget* widget = name.isEmpty() ? nullptr : findWidget(mainWindow(), name, index);
    if (!widget)
      return fail(where + ": no visible widget named \"" + name.toStdString() + "\" (index " +
                  std::to_string(index) + ")");
    QPoint at = widget->rect().center();
    const QJsonArray xy = s.value("at").toArray();
    // "at" replaces the centre only when it holds exactly two numbers.
    if (xy.size() == 2) at = QPoint(xy[0].toInt(), xy[1].toInt());
    // A click outside an open menu closes it, as on the pendant.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != widget->window()) popup->close();
    QWidget* target = widget->childAt(at);
    // The point is carried into the deepest child's coordinates; with no child there the widget
    // itself takes the event at the given point.
    const QPoint local = target ? target->mapFrom(widget, at) : at;
    if (!target) target = widget;
    // The press may delete the target, for example by closing its window; the release is sent only
    // while it still exists.
    const QPointer<QWidget> guard(target);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    if (guard) sendMouse(guard, QEvent::MouseButtonRelease, local, Qt::NoButton);
  }

  Host& host_;
  QJsonArray steps_;
  QString dir_;
  GrabObserver observer_;
  QEventLoop loop_;
  bool done_ = false;
};

}  // namespace

// Paints each other visible window over the main window's picture at its screen offset, in
// windows() order, so popups end up above dialogs.
QImage windowPicture(QWidget* main) {
  QImage picture = main->grab().toImage();
  QPainter painter(&picture);
  for (QWidget* w : windows(main)) {
    if (w == main) continue;
    painter.drawPixmap(main->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
  }
  return picture;
}

// "a:b/c" becomes "a_b_c"; other characters stay.
std::string pictureFileName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return name;
}

int screenshotWalk(Host& host, const std::string& walkFile, const std::string& dir, const GrabObserver& observer) {
  QFile file(QString::fromStdString(walkFile));
  if (!file.open(QIODevice::ReadOnly)) {
    std::cerr << "pendio-host: cannot read " << walkFile << "\n";
    return 1;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // A file that is valid JSON but not an array is refused like a parse error.
  if (error.error != QJsonParseError::NoError || !doc.isArray()) {
    std::cerr << "pendio-host: " << walkFile << ": a JSON array of steps expected\n";
    return 1;
  }
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    std::cerr << "pendio-host: cannot create " << dir << "\n";
    return 1;
  }
  // The walk starts on the first program page, where seams are edited.
  int start = 0;
  for (int i = 0; i < static_cast<int>(host.pages().size()); ++i) {
    if (host.pages()[i].program) {
      start = i;
      break;
    }
  }
  // With no pages the walk starts on whatever the host shows.
  if (!host.pages().empty()) host.showPage(start);
  Walk walk(host, doc.array(), QString::fromStdString(dir), observer);
  const int code = walk.run();
  host.showPage(-1);
  return code;
}

}  // namespace telm::pendio::host
