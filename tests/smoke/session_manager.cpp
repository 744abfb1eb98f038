// A session manager for the smoke tests, speaking XSMP as the desktop's does: it takes one
// client, and on SIGUSR1 asks it to save itself for a shutdown, lets it interact, then says Die
// when it saved or cancels the shutdown when it asked to. Prints its address first, then one
// line for each step.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <poll.h>

namespace {

// The handler does no more than set this; the calls into SMlib wait for the main loop, since they
// may not be made from a signal handler.
volatile std::sig_atomic_t g_shutdown = 0;
SmsConn g_client = nullptr;
// Carries the client's answer from InteractDone to SaveYourselfDone, where the shutdown is
// decided.
bool g_cancelled = false;
bool g_closed = false;

// Flushed at each line, so that a reader at the other end of a pipe sees a step when it happens.
void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

Status RegisterClient(SmsConn conn, SmPointer, char* previousId) {
    // The earlier id is not looked at: each client that registers gets a new one. For a client
    // without an earlier id the pointer is null, which free accepts.
    std::free(previousId);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    g_client = conn;
    Say("registered");
    return 1;
}

void InteractRequest(SmsConn conn, SmPointer, int) {
    Say("interact");
    SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown) {
    g_cancelled = cancelShutdown != 0;
    Say(g_cancelled ? "interact done, cancel" : "interact done");
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 waits for the other clients to finish their first phase; with one client there is
// nothing to wait for, so it is granted at once.
void SaveYourselfPhase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

void SaveYourselfDone(SmsConn conn, SmPointer, Bool success) {
    // A failed save cancels the shutdown just as the client's wish does. Clearing the flag lets a
    // later SIGUSR1 start afresh.
    if (success && !g_cancelled) {
        Say("saved, die");
        SmsDie(conn);
    } else {
        Say("shutdown cancelled");
        SmsShutdownCancelled(conn);
        g_cancelled = false;
    }
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    g_client = nullptr;
    g_closed = true;
    Say("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn conn, SmPointer) {
    // SetProperties frees what it is given and keeps nothing, so the answer is an empty list.
    SmsReturnProperties(conn, 0, nullptr);
}

// Each callback set here needs its bit in the mask, which tells the library which ones to take
// over.
Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
    cb->register_client.callback = RegisterClient;
    cb->interact_request.callback = InteractRequest;
    cb->interact_done.callback = InteractDone;
    cb->save_yourself_request.callback = SaveYourselfRequest;
    cb->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    cb->save_yourself_done.callback = SaveYourselfDone;
    cb->close_connection.callback = CloseConnection;
    cb->set_properties.callback = SetProperties;
    cb->delete_properties.callback = DeleteProperties;
    cb->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// Clients of this machine only, without cookies.
Bool AnyLocalHost(char*) {
    return True;
}

} // namespace

int main() {
    struct sigaction action {};
    action.sa_handler = [](int) { g_shutdown = 1; };
    // In place before the address is printed: a test may signal as soon as it reads that line, and
    // SIGUSR1 without a handler ends the process.
    sigaction(SIGUSR1, &action, nullptr);

    char error[256] = "";
    if (!SmsInitialize("ranvel-test", "1.0", NewClient, nullptr, AnyLocalHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyLocalHost);
    char* address = IceComposeNetworkIdList(count, listeners);
    std::printf("%s\n", address);
    std::fflush(stdout);
    std::free(address);

    std::vector<IceConn> connections;
    while (!g_closed) {
        // A signal that comes before a client has registered stays noted until there is one;
        // several in between count as one.
        if (g_shutdown && g_client) {
            g_shutdown = 0;
            Say("save yourself");
            SmsSaveYourself(g_client, SmSaveGlobal, True, SmInteractStyleAny, False);
        }
        std::vector<pollfd> fds;
        // Listeners first, connections after them, which fixes the indices below: with 2
        // listeners, connections[1] is entry 3.
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        // A signal interrupts poll, which then returns -1, and continue leads back to the test of
        // g_shutdown. One that lands between that test and poll waits about 200 ms at most.
        if (poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        // Those polled; a connection accepted now is polled next time.
        const std::size_t polled = connections.size();
        for (int i = 0; i < count; ++i) {
            if (!(fds[static_cast<std::size_t>(i)].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listeners[i], &status))
                connections.push_back(c);
        }
        for (std::size_t i = 0; i < polled; ++i) {
            if (!(fds[static_cast<std::size_t>(count) + i].revents & (POLLIN | POLLHUP)))
                continue;
            // The one client gone without a word ends the test's session too.
            if (IceProcessMessages(connections[i], nullptr, nullptr) != IceProcessMessagesSuccess) {
                // The closed connection stays in the vector, but g_closed ends the loop before it
                // could be polled again.
                IceCloseConnection(connections[i]);
                Say("closed");
                g_closed = true;
                break;
            }
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
