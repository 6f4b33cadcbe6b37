#pragma once

// What the system lets this process use at once, for work spread over threads.

namespace graf::host {

// At most `jobs`, and as many as the open files allow when each job holds up to
// `files_per_job` of them and the process `files_beside` more: so that many jobs never
// fail for want of one (Windows gives a process millions of handles: `jobs`).
unsigned jobsTheOpenFilesAllow(unsigned jobs, unsigned files_per_job, unsigned files_beside);

// The cores the process may run on (those taskset or a container leaves it, not all the
// machine has); at least 1.
unsigned availableCores();

}  // namespace graf::host
