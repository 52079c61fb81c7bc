// entry.cpp -- the process entry: the window back end, Main, and the one fatal report
#include <exception>

#include "app/main.h"
#include "platform/error.h"
#include "platform/system.h"

int main() {
    SelectBackend(Backend::Window);
    try {
        MainM::Main();
    } catch (const ProcessEnd& end) {
        return end.status;
    } catch (const std::exception& e) {
        ReportFatalError(e.what());
        return 1;
    } catch (const ReadsExhausted&) {
        ReportFatalError("the mouse stopped answering");
        return 1;
    } catch (...) {
        ReportFatalError("an unknown error ended the game");
        return 1;
    }
}
