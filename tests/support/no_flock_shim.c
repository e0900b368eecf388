/* Preloaded into a test's child process: flock fails as where the file
 * system keeps no locks (a network share without a lock service).
 *   TARVO_NO_FLOCK_ERRNO=NAME   ENOLCK (the default), EOPNOTSUPP, ENOSYS, EINVAL or EIO
 * Built without the sanitizers. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>

static int chosen_error(void)
{
    static const struct
    {
        const char* name;
        int code;
    } errors[] = { { "ENOLCK", ENOLCK }, { "EOPNOTSUPP", EOPNOTSUPP }, { "ENOSYS", ENOSYS },
                   { "EINVAL", EINVAL }, { "EIO", EIO } };
    const char* name = getenv("TARVO_NO_FLOCK_ERRNO");
    for (size_t i = 0; name && i < sizeof errors / sizeof errors[0]; ++i)
        if (strcmp(name, errors[i].name) == 0)
            return errors[i].code;
    return ENOLCK;
}

int flock(int fd, int operation)
{
    (void)fd;
    (void)operation;
    errno = chosen_error();
    return -1;
}
