#include "programs/keston-sim/trace_recorder.h"

#include "sim/vpc/adapter.h"

namespace vpc {
namespace {

void record_control(void* context, int adapter, uint64_t now_ns, uint32_t control) {
    TraceRecorder& recorder = *static_cast<TraceRecorder*>(context);
    vcd_sample(recorder.vcd, adapter, now_ns, control & EECTL_CS, control & EECTL_SK, control & EECTL_DI,
               control & EECTL_DO);
}

}  // namespace

bool trace_open(TraceRecorder& recorder, const std::string& path, Machine& machine) {
    if (!vcd_open(recorder.vcd, path.c_str(), static_cast<int>(machine.adapters.size()))) return false;
    recorder.open = true;
    machine.observer = {record_control, &recorder};
    return true;
}

bool trace_close(TraceRecorder& recorder) {
    if (!recorder.open) return true;
    recorder.open = false;
    return vcd_close(recorder.vcd);
}

}  // namespace vpc
