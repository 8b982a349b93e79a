#include "db/MyUserDataEvents.h"

#include "util/MyUtil.h"

MyUserDataEvents& MyUserDataEvents::instance()
{
    static MyUserDataEvents events;
    return events;
}

void MyUserDataEvents::announce(const MyUserDataChange& change) noexcept
{
    MyUtil::runGuarded([&] { emit changed(change); });
}

MyUserDataEvents::Subscription MyUserDataEvents::listen(std::function<void(const MyUserDataChange&)> listener)
{
    auto context = std::make_unique<QObject>();
    connect(this, &MyUserDataEvents::changed, context.get(),
            [listener = std::move(listener)](const MyUserDataChange& change) {
                MyUtil::runGuarded([&] { listener(change); });
            });
    return context;
}
