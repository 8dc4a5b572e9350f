// Settings record, project name and the exit-handler list (one atexit entry
// runs the whole list, last registered first).
#include "platform/engine_settings.h"

#include <cstdlib>
#include <vector>

EngineSettingsRecord EngineSettings;

namespace {
EngineString* ProjectName = nullptr;

std::vector<void (*)()>& ExitHandlers() {
    static auto* handlers = new std::vector<void (*)()>(); // lives to the very end
    return *handlers;
}

void RunExitHandlers() {
    auto& handlers = ExitHandlers();
    while (!handlers.empty()) {
        void (*handler)() = handlers.back();
        handlers.pop_back();
        handler();
    }
}

void ReleaseProjectNameString() {
    delete ProjectName;
    ProjectName = nullptr;
}
} // namespace

EngineString& GetProjectName() {
    if (!ProjectName) {
        ProjectName = new EngineString();
        RegisterExitHandler(ReleaseProjectNameString);
    }
    return *ProjectName;
}

void RegisterExitHandler(void (*handler)()) {
    if (!handler)
        return;
    static bool installed = std::atexit(RunExitHandlers) == 0;
    (void)installed;
    ExitHandlers().push_back(handler);
}
