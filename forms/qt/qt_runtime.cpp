// Qt Widgets backend: the runtime of the Linux program.
// Implements: forms::Runtime (the QApplication with no user settings of
// Qt's own, QMessageBox without icon, the throttled pump, the home folder
// for the first picker, shell open through QDesktopServices, the event
// loop that ends after the running handler or on a stop signal, the folder
// picker) and forms::CreatePlatformRuntime, which first gives closed
// standard descriptors the null device and checks for a display.
// Leaves out: common controls, as Qt's widgets take the desktop's style
// themselves.
#include "forms/qt/qt_runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

#include "forms/platform.h"
#include "forms/qt/qt_display.h"
#include "forms/qt/qt_folder_picker.h"
#include "forms/qt/qt_form.h"
#include "forms/qt/qt_text.h"
#include "forms/stop.h"
#include "forms/texts.h"
#include "forms/toolkit.h"
#include "fsys/files.h"

namespace forms::qt {

QUrl ShellUrl(const std::string& target) {
  const QString t = ToQ(target);
  // A scheme of two letters or more, so that a file that exists under a
  // name like "notes:2024" is still a file.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (!t.startsWith(QLatin1Char('/')) && !QFileInfo::exists(t) && scheme.match(t).hasMatch())
    return QUrl(t, QUrl::TolerantMode);
  return QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
}

namespace {

class QtRuntime final : public Runtime, public Host {
 public:
  QtRuntime(int& argc, char** argv, QtOptions options) : options_(std::move(options)) {
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
    // A hook that watches every pump gets every pump.
    if (!options_.beforePump) pumpDue_ = &throttle_.Flag();
    // The loop ends when the form is closed and no handler runs any more.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral(QM_APP_ID));
    // The program stores no settings, but Qt's folder dialog writes its
    // history to the user's QtProject.conf as it closes. Qt's user settings
    // go to a path that can never be a folder, so nothing is read or
    // written there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    // SIGINT, SIGTERM and SIGHUP end the program: a run under way sees the
    // request at its next pump or piece and cuts the master back; the loop
    // learns of it from the handler's pipe, and the window closes once no
    // handler runs.
    CatchStopSignals();
    if (StopWakeDescriptor() >= 0) {
      stopNotifier_ = std::make_unique<QSocketNotifier>(StopWakeDescriptor(), QSocketNotifier::Read);
      QObject::connect(stopNotifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(StopWakeDescriptor(), bytes, sizeof bytes) > 0) {
        }
        // A prompt or picker that waits for the user gives way first: a
        // message box closed answers as Escape does, and the run ends.
        CloseFolderPickers();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        guard_.WhenIdle([this] {
          if (window_) window_->close();
          QCoreApplication::quit();
        });
      });
    }
  }

  std::unique_ptr<Form> CreateForm(const FormArgs& args) override {
    auto form = std::make_unique<QtForm>(args, *this);
    window_ = form->window();
    return form;
  }

  // Qt's widgets take the desktop's style as they are made.
  void InitCommonControls() override {}

  Answer ShowMessage(const std::string& text, MsgStyle style, const std::string& title) override {
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(ToQ(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQ(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (style == MsgStyle::YesNoCancel) {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
    } else {
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
      case QMessageBox::Yes: return Answer::Yes;
      case QMessageBox::No: return Answer::No;
      case QMessageBox::Ok: return Answer::Ok;
      default: return style == MsgStyle::Ok ? Answer::Ok : Answer::Cancel;
    }
  }

  void Pump() override {
    if (options_.beforePump) options_.beforePump();
    if (!throttle_.Due()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    throttle_.Dispatched();
    if (options_.onDispatch) options_.onDispatch();
  }

  // The home folder: an installed program lives in /usr/bin, no place for
  // articles.
  std::string FirstPickerFolder() override {
    QString home = QDir::homePath();
    if (!home.endsWith(QLatin1Char('/'))) home += QLatin1Char('/');
    return FromQ(home);
  }

  void ShellOpen(const std::string& target) override {
    if (options_.opener) {
      options_.opener(target);
      return;
    }
    QDesktopServices::openUrl(ShellUrl(target));  // the result is not examined
  }

  int EventLoop(Form& form) override {
    if (form.Closed()) return 0;
    inLoop_ = true;
    const int rc = QApplication::exec();
    inLoop_ = false;
    // Ended by a signal: the status a shell gives a program that it ended.
    return StopRequested() ? 128 + StopSignal() : rc;
  }

  // Host.
  void Dispatch(const std::function<void()>& handler) override { guard_.Call(handler); }

  // A close while a handler runs (a merge run letting events through)
  // leaves the widgets alive; the loop ends once that handler returns.
  // An open picker goes with the window, so that its handler returns.
  void FormClosed() override {
    CloseFolderPickers();
    if (inLoop_) guard_.WhenIdle([] { QCoreApplication::quit(); });
  }

  fsys::Lister& lister() override { return options_.lister ? *options_.lister : fsys::SystemLister(); }

  std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override {
    return ShowFolderPicker(title, startFolder);
  }

 private:
  QtOptions options_;
  std::unique_ptr<QApplication> app_;
  QPointer<QWidget> window_;
  HandlerGuard guard_{*this};
  PumpThrottle throttle_;
  std::unique_ptr<QSocketNotifier> stopNotifier_;
  bool inLoop_ = false;
};

}  // namespace

std::unique_ptr<Runtime> CreateQtRuntime(int& argc, char** argv, QtOptions options) {
  return std::make_unique<QtRuntime>(argc, argv, std::move(options));
}

}  // namespace forms::qt

namespace forms {

// Without a display Qt would abort after several lines; one line names the
// display instead.
std::unique_ptr<Runtime> CreatePlatformRuntime(int& argc, char** argv) {
  // Before the display's connection, Qt's descriptors and the stop pipe
  // are made: none of them may take the number of a closed standard one.
  fsys::HoldStandardDescriptors();
  std::string problem;
  if (!qt::DisplayAvailable(argc, argv, problem)) {
    // fprintf, a call glibc checks: the program's only one, which the
    // package's hardening check looks for.
    std::fprintf(stderr, "%s", texts::NoDisplay(problem).c_str());
    return nullptr;
  }
  return qt::CreateQtRuntime(argc, argv);
}

}  // namespace forms
