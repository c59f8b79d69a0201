// Component bookkeeping: enable switch, timed calls, routines, named operations.
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

// Resolves operation names and member pointers to OpTable entries and hands timed calls, routines
// and enable changes to the current Engine, which keeps their state. The string forms go through
// FindOp, which reports a miss and returns null; Schedule, Cancel and Pending do nothing for null.
// That check matters because Engine reads a null entry as "every call of this component", which
// only the CancelInvoke and IsInvoking without arguments intend.
const OpTable::Entry* OpTable::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// The first match wins, so a member registered under two names resolves to the entry added first.
// Timed calls are compared by entry pointer, so one scheduled under the second name is not found
// through the member.
const OpTable::Entry* OpTable::FindKey(const MemberKey& key) const {
    for (const Entry& e : entries_)
        if (e.member == key) return &e;
    return nullptr;
}

// Copies only the settings. Owner, lifecycle flags and dispatch slots keep their defaults, so a
// clone starts unattached and goes through Awake and Start itself.
Component::Component(const Component& other)
    : Object(other), executionOrder(other.executionOrder), enabled_(other.enabled_), ui_(other.ui_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake the engine ignores this notice and the flag is merely stored; EnableChanged
    // runs again after Awake and reads it then.
    if (Engine* e = Engine::TryCurrent()) e->EnableChanged(this);
}

namespace {
const OpTable::Entry* FindOp(const Component& c, std::string_view op) {
    const OpTable* t = c.Ops();
    const OpTable::Entry* e = t ? t->Find(op) : nullptr;
    if (!e) ReportUnknownName("timed call", c.TypeName(), op);
    return e;
}
} // namespace

void Component::ReportUndeclared() const {
    ReportUnknownName("timed call", TypeName(), "(a member not declared in DeclareOps)");
}

void Component::Schedule(const OpTable::Entry* op, float delaySeconds, float repeatSeconds) {
    if (op) Engine::Current().ScheduleCall(this, op, delaySeconds, repeatSeconds);
}

void Component::Cancel(const OpTable::Entry* op) {
    if (op) Engine::Current().CancelCalls(this, op);
}

bool Component::Pending(const OpTable::Entry* op) const {
    return op && Engine::Current().HasCall(this, op);
}

void Component::Invoke(std::string_view op, float delaySeconds) {
    Schedule(FindOp(*this, op), delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds) {
    // A negative repeat becomes 0, which the engine treats as a single call.
    Schedule(FindOp(*this, op), delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0.0f);
}

void Component::CancelInvoke(std::string_view op) {
    Cancel(FindOp(*this, op));
}

void Component::CancelInvoke() {
    Engine::Current().CancelCalls(this, nullptr);
}

bool Component::IsInvoking(std::string_view op) const {
    return Pending(FindOp(*this, op));
}

bool Component::IsInvoking() const {
    return Engine::Current().HasCall(this, nullptr);
}

void Component::StartRoutine(Routine routine) {
    Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    // Without an owner, as in a constructor, no routine can have been started, so there is nothing
    // to stop.
    if (owner_) Engine::Current().StopRoutines(owner_, this);
}

bool Component::CallOp(std::string_view op, const Value& arg) {
    const OpTable* t = Ops();
    const OpTable::Entry* e = t ? t->Find(op) : nullptr;
    if (!e) return false;
    e->fn(*this, arg);
    return true;
}

// Turns "game::Car" into "Car". A name containing '<' stays whole, because the last "::" may lie
// inside a template argument: "a::Box<b::Car>" would be cut to "Car>".
std::string detail::DemangledName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : mangled;
    std::free(d);
    // Drop namespaces: operation lookups and logs use the bare class name.
    if (auto p = s.rfind("::"); p != std::string::npos && s.find('<') == std::string::npos)
        s = s.substr(p + 2);
    return s;
}

double detail::GameTimeNow() {
    return Engine::Current().CurrentGameTime();
}
double detail::RealTimeNow() {
    return Engine::Current().CurrentRealTime();
}
int64_t detail::FrameNow() {
    return Engine::Current().time().frameCount;
}

} // namespace engine
