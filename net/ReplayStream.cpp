#include "net/ReplayStream.h"

#include "net/Event.h"

namespace QN_Net {

void ReplayStream::AddEvent(QN_Util::Object* event) {
    stream_.AddObject(event);
}

bool ReplayStream::Save(const QN_Util::String& fileName) {
    return stream_.SaveFile(fileName);
}

bool ReplayStream::Load(const QN_Util::String& fileName) {
    // Read aside, so that a file refused for any fault (too short, too new, a record that does not read whole or
    // names a class the game does not know) leaves the recording as it was: a replay is run whole or not at all.
    QN_Util::ObjectStream loaded;
    if (!loaded.LoadFile(fileName)) {
        return false;
    }
    stream_.Clear();
    for (int i = 0; i < loaded.GetObjectCount(); ++i) {
        stream_.AddObject(loaded.GetObject(i));
    }
    return true;
}

bool ReplayStream::Run(EventQueue& queue) const {
    queue.Clear();
    for (int i = 0; i < stream_.GetObjectCount(); ++i) {
        QN_Util::Object* object = stream_.GetObject(i);
        if (object->IsKindOf(&Event::classInfo)) {
            queue.Push(static_cast<Event*>(object));
        }
    }
    return true;
}

bool ReplayStream::LoadAndRun(const QN_Util::String& fileName, EventQueue& queue) {
    return Load(fileName) && Run(queue);
}

} // namespace QN_Net
