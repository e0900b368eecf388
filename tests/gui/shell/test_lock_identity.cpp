// Where the system names no machine (no /etc/machine-id, as in many
// containers), every process of this program, cases and the children they
// start, names one of its own: a holder file of this host is then judged by
// its pid, as on a machine with an id, and no case depends on the machine's
// files. Host, boot and pid namespace stay the system's.

#include "foundation/lock_holder.h"

#include <gtest/gtest.h>

namespace {

class CLockIdentityEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const Helper::LockHolder::SHolder self = Helper::LockHolder::Self();
        if (!self.machine.isEmpty())
            return;
        m_Identity = { self.host, QStringLiteral("7a3c0e5d9b1f4c2a8e6d0b4f2a9c7e15"), self.boot, self.pidns };
        Helper::LockHolder::SetIdentity(&m_Identity);
    }
    void TearDown() override { Helper::LockHolder::SetIdentity(nullptr); }

private:
    Helper::LockHolder::SIdentity m_Identity;
};

const ::testing::Environment* const g_pLockIdentityEnvironment =
    ::testing::AddGlobalTestEnvironment(new CLockIdentityEnvironment);

}  // namespace
