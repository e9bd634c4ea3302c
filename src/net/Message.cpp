#include "src/net/Message.h"

namespace lanes {

bool isClientMessage(const Message& message) {
    return message.index() <= Message(LeaveRoomMessage{}).index();
}

} // namespace lanes
