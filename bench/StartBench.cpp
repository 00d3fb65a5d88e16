// Figures for the start a person makes on the book of 100,000 transactions. The program itself
// (the binary `make run` starts, with no argument and no platform chosen, so Qt takes the X
// platform) runs on an X server of the benchmark's own (Xvfb, 1280 x 1024); its login window is
// answered with the book's password as key presses, and its main window shown after the login is
// asked to answer (a _NET_WM_PING, which the program answers once it has handled and painted what
// came before). Per start:
// - the time (the benchmark's own): from the launch to the login window, plus from the Enter key
//   to the answering main window; typing is left out ("login_ms" and "main_ms" are the two parts);
// - "peak_MiB": the peak resident memory of the process as the system counts it (VmHWM, shared
//   library pages included), read once the main window has answered a ping sent a second after
//   it appeared, so after its start-up timers (the last panel, the due schedules); the exit and
//   its backup of the book are not counted;
// - "cpu_ms": the processor time (user and system) the process took by then.
// The book's home remembers the calendar as the last page, as the program writes it at exit when a
// person closes it there, so the start opens on the calendar as a person's usual start does. The
// page the program had open at its exit (it writes that too) is named in the output's label.
// Left out of a desktop's start (and said in the output's label): a window manager (the benchmark
// gives the login window the focus itself) and the session bus, so no secret store answers the
// login.
#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "bench/BenchBook.h"
#include "platform/CIniSection.h"
#include "security/ui/CDlgLogin.h"
#include "store/CADODatabase.h"
#include "tests/support/PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(60);
// Past the main window's one-shot start-up timers (50 and 500 ms).
constexpr auto kStartupTimers = std::chrono::seconds(1);

// What the benchmark sees of the program on its X server: windows mapped and pings answered.
class XView
{
public:
    explicit XView(const QString& display) : m_display(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (!m_display)
            return;
        // A window that goes away while it is looked at or given the focus is no reason to end
        // the benchmark (Xlib's own handler would end the process).
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        m_root = DefaultRootWindow(m_display);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_name = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
        m_delete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        // Top-level windows mapped, and the answers to pings, which programs send to the root
        // window for its structure's listeners.
        XSelectInput(m_display, m_root, SubstructureNotifyMask | StructureNotifyMask);
        XFlush(m_display);
    }
    ~XView()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    bool IsUsable() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }

    // The top-level window with this title once it is mapped; 0 when the program ends or the
    // wait runs out first.
    Window WaitForWindow(const QString& title, pid_t program)
    {
        Window found = 0;
        WaitForEvent(program, [&](const XEvent& event) {
            if (event.type == MapNotify && Title(event.xmap.window) == title)
                found = event.xmap.window;
            return found != 0;
        });
        return found;
    }

    // Whether the window's program answered a ping: it has handled every event before it,
    // the painting of what it showed among them.
    bool Ping(Window window, pid_t program)
    {
        SendProtocol(window, m_ping);
        return WaitForEvent(program, [&](const XEvent& event) {
            return event.type == ClientMessage && event.xclient.message_type == m_protocols
                && static_cast<Atom>(event.xclient.data.l[0]) == m_ping
                && static_cast<Window>(event.xclient.data.l[2]) == window;
        });
    }

    // Keys pressed and released for the text and Enter, into the window, which gets the focus
    // first as a window manager gives it to a window it maps.
    void Type(Window window, const char* text)
    {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        for (const char* c = text; *c; ++c) {
            // A printable Latin-1 character is its own keysym.
            const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(*c));
            const KeyCode code = XKeysymToKeycode(m_display, keysym);
            const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym;
            if (shifted)
                XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
            XTestFakeKeyEvent(m_display, code, True, CurrentTime);
            XTestFakeKeyEvent(m_display, code, False, CurrentTime);
            if (shifted)
                XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        }
        const KeyCode enter = XKeysymToKeycode(m_display, XK_Return);
        XTestFakeKeyEvent(m_display, enter, True, CurrentTime);
        XTestFakeKeyEvent(m_display, enter, False, CurrentTime);
        XFlush(m_display);
    }

    // The window's close box, as a window manager sends it.
    void Close(Window window) { SendProtocol(window, m_delete); }

private:
    QString Title(Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QString title;
        if (XGetWindowProperty(m_display, window, m_name, 0, 1024, False, m_utf8, &type, &format, &count, &after, &data)
                == Success
            && data) {
            title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        }
        if (data)
            XFree(data);
        return title;
    }

    void SendProtocol(Window window, Atom protocol)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(protocol);
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    template <typename Match>
    bool WaitForEvent(pid_t program, Match match)
    {
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (match(event))
                    return true;
            }
            if (waitpid(program, nullptr, WNOHANG) != 0)
                return false;
            pollfd ready{ConnectionNumber(m_display), POLLIN, 0};
            poll(&ready, 1, 100);
        }
        return false;
    }

    Display* m_display;
    Window m_root = 0;
    Atom m_utf8 = None, m_name = None, m_protocols = None, m_ping = None, m_delete = None;
};

// A line's number from /proc/<pid>/status in KiB ("VmHWM:", the peak resident memory).
long StatusKiB(pid_t pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The user and system time of the process so far, in milliseconds.
double CpuMs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // After the name in parentheses: state is field 3, utime 14 and stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The environment of a person's start on the bench book's home: the program picks the X
// platform itself; settings kept outside the home go to a folder of the benchmark's own; the
// session bus points nowhere, so the secret store of whoever runs the benchmark is never asked
// (a locked one would prompt) nor changed.
std::vector<std::string> ProgramEnvironment(const QString& display, const QString& home)
{
    static const char* const kReplaced[] = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "PENNYWELL_HOME=",
                                            "XDG_CONFIG_HOME=", "DBUS_SESSION_BUS_ADDRESS="};
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (std::none_of(std::begin(kReplaced), std::end(kReplaced), [&](const char* name) { return text.rfind(name, 0) == 0; }))
            entries.push_back(text);
    }
    entries.push_back("DISPLAY=" + display.toStdString());
    entries.push_back("PENNYWELL_HOME=" + home.toStdString());
    entries.push_back("XDG_CONFIG_HOME=" + QDir(home).filePath(QStringLiteral("config")).toStdString());
    entries.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + QDir(home).filePath(QStringLiteral("no-bus")).toStdString());
    return entries;
}

// Where the program keeps the page it had open at exit and shows again at its next start.
const QString kLastPosSection = QStringLiteral("LastPos");
const QString kLastPanelKey = QStringLiteral("iLastPanel");

// The page the start opens on.
constexpr int kUsualPage = CChildView::PanelCalendar;

// The pages by their index in the view, for the output.
const char* PageName(int index)
{
    static const char* const kNames[CChildView::PanelCount] = {"categories", "calendar",       "account kinds", "accounts",
                                                               "transaction list", "reports", "feedback", "budget"};
    return index >= 0 && index < CChildView::PanelCount ? kNames[index] : "no page";
}

struct BookOnDisk {
    BenchBook book;
    QString home = qEnvironmentVariable("PENNYWELL_HOME");
    BookOnDisk()
    {
        g_db.Close();
        // As the program left it when a person last closed it on the calendar.
        CIniSection(kLastPosSection).WriteInt(kLastPanelKey, kUsualPage);
    }
};

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// One start: its figures, or why it failed.
struct Start {
    const char* failure = nullptr;
    double loginS = 0;
    double mainS = 0;
    long peakKiB = 0;
    double cpuMs = 0;
    // The page open at exit, as the program wrote it.
    int page = -1;
};

Start StartOnce(XView& view, const std::string& program, char* const* environment)
{
    static const QString loginTitle = CDlgLogin::Caption();
    static const QString mainTitle = CMainFrame::CaptionFor(QString::fromLatin1(BenchBook::kUser));
    std::string argument0 = program;
    char* const argv[] = {argument0.data(), nullptr};
    Start start;
    pid_t child = 0;
    const Clock::time_point launched = Clock::now();
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environment) != 0) {
        start.failure = "the program could not be started";
        return start;
    }
    const Window login = view.WaitForWindow(loginTitle, child);
    const Clock::time_point loginShown = Clock::now();
    Window frame = 0;
    if (login) {
        view.Type(login, BenchBook::kPassword);
        const Clock::time_point typed = Clock::now();
        frame = view.WaitForWindow(mainTitle, child);
        const Clock::time_point appeared = Clock::now();
        if (frame && view.Ping(frame, child)) {
            start.loginS = Seconds(loginShown - launched);
            start.mainS = Seconds(Clock::now() - typed);
            // The start-up goes on behind the shown window: the last panel after 50 ms, the due
            // schedules after 500 ms. Its peak is read once a ping sent after them is answered.
            std::this_thread::sleep_until(appeared + kStartupTimers);
            if (view.Ping(frame, child)) {
                start.peakKiB = StatusKiB(child, "VmHWM:");
                start.cpuMs = CpuMs(child);
            }
        }
    }
    if (frame)
        view.Close(frame);
    else
        kill(child, SIGTERM);
    int status = 0;
    const bool ended = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Nothing switched the page: the one it had at exit is the one it opened on.
    start.page = CIniSection(kLastPosSection).GetInt(kLastPanelKey, -1);
    if (!login)
        start.failure = "no login window";
    else if (start.mainS == 0)
        start.failure = "no main window after the login";
    else if (start.peakKiB <= 0)
        start.failure = "no answer after the start-up";
    else if (!ended)
        start.failure = "the program did not end cleanly";
    else if (start.page != kUsualPage)
        start.failure = "the program did not open on the remembered page";
    return start;
}

// Each iteration is one start of a fresh process.
void BM_StartOnBook(benchmark::State& state)
{
    static BookOnDisk disk;
    if (!disk.book.Ok()) {
        state.SkipWithError("book not filled");
        return;
    }
    const PrivateXServer server;
    if (server.display.isEmpty()) {
        state.SkipWithError(server.failure.toStdString().c_str());
        return;
    }
    XView view(server.display);
    if (!view.IsUsable()) {
        state.SkipWithError("the X server has no XTest extension");
        return;
    }
    std::vector<std::string> environment = ProgramEnvironment(server.display, disk.home);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    long peakKiB = 0;
    double cpuMs = 0, loginS = 0, mainS = 0;
    int page = -1;
    for (auto _ : state) {
        const Start start = StartOnce(view, PW_PROGRAM_PATH, environmentPointers.data());
        if (start.failure) {
            state.SkipWithError(start.failure);
            return;
        }
        state.SetIterationTime(start.loginS + start.mainS);
        peakKiB = std::max(peakKiB, start.peakKiB);
        cpuMs += start.cpuMs;
        loginS += start.loginS;
        mainS += start.mainS;
        page = start.page;
    }
    state.SetLabel(std::string("opened on the ") + PageName(page) + "; Xvfb; no window manager, no session bus (no secret store)");
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["login_ms"] = benchmark::Counter(loginS * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["main_ms"] = benchmark::Counter(mainS * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartOnBook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}
