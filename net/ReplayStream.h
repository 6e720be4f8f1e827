#pragma once

#include "net/EventQueue.h"
#include "util/ObjectStream.h"
#include "util/String.h"

namespace QN_Net {

// Every order issued on this machine since start-up, in the order issued, for saving, loading and running
// again. It records orders only; the other player's arrive in frames and are not recorded.
class ReplayStream {
public:
    // Null, or an object already recorded, is not added again.
    void AddEvent(QN_Util::Object* event);
    bool Save(const QN_Util::String& fileName);
    // Replaces the recording with a replay file's objects; a file refused for any fault leaves it as it was.
    bool Load(const QN_Util::String& fileName);
    // Empties the queue, then queues every recorded event, in order; always true.
    bool Run(EventQueue& queue) const;
    bool LoadAndRun(const QN_Util::String& fileName, EventQueue& queue);

    int GetCount() const { return stream_.GetObjectCount(); }
    QN_Util::Object* Get(int index) const { return stream_.GetObject(index); }

private:
    QN_Util::ObjectStream stream_;
};

} // namespace QN_Net
