// The page's worker: ranges of instances as one stream or a zip, and the exact solver, so that
// the page never waits on them. The page ends a worker to cancel its work.
import LoadUflgen from './uflgen-worker.mjs';

const kBatch = 250;  // codes per call into the module and per progress message, unless the page says

// The module, and the format table sent to the page once it has loaded; a module that cannot load
// is reported instead, and every request then answers with the same failure.
const ready = LoadUflgen().then(
    (core) => {
        postMessage({ kind: 'ready', formats: core.formats() });
        return core;
    },
    (error) => {
        const message = `the worker could not load its module: ${error?.message ?? error}`;
        postMessage({ kind: 'failed', message });
        return Promise.reject(new Error(message));
    });
ready.catch(() => {});

let zipModule = null;  // the zip writer, loaded for the first zip

async function generate(core, { format, extension, first, count, zip, level, family = '', batch = kBatch },
                        quiet = false) {
    // A zip's chunks are handed to a Blob batch by batch, which the browser may keep on disk: a
    // zip of 10,000 stored files passes a gigabyte.
    const parts = [];
    const batches = [];
    let archive = null;
    let zipped = null;
    if (zip) {
        zipModule ??= await import('./fflate.js');
        archive = new zipModule.Zip((error, chunk) => {
            if (error) throw error;
            parts.push(chunk);
        });
        // Level 0 stores the text as it is: deflating took five sixths of a zip's time.
        zipped = (name) => (level > 0 ? new zipModule.ZipDeflate(name, { level }) : new zipModule.ZipPassThrough(name));
    }
    core.clearBytes(zip || family ? 0 : count * 16064);  // a window file's size: the stream's usual need
    for (let done = 0; done < count;) {
        const n = Math.min(batch, count - done);
        if (zip) {
            for (let k = 0; k < n; ++k) {
                const code = first + done + k;
                const file = zipped(`${code}${extension}`);
                archive.add(file);
                file.push(core.instanceBytes(format, code, 1, family).slice(), true);
            }
            batches.push(new Blob(parts.splice(0)));
        } else {
            core.appendInstances(format, first + done, n, family);
        }
        done += n;
        if (!quiet) postMessage({ kind: 'progress', done, total: count });
    }
    if (zip) archive.end();
    else parts.push(core.bytes());  // copied once, into the Blob
    return new Blob([...batches, ...parts], { type: zip ? 'application/zip' : 'application/octet-stream' });
}

// One run of the solver on the code's instance of the family, reporting its progress as it goes;
// with a node limit, a run stopped there.
function solve(core, { code, nodeLimit, family = '' }) {
    const report = (progress) => postMessage({ kind: 'progress', code, ...progress });
    postMessage({ kind: 'solved', ...core.solve(code, nodeLimit ?? -1, report, family) });
}

onmessage = async (event) => {
    const message = event.data;
    let core;
    try {
        core = await ready;
    } catch (error) {
        postMessage({ kind: 'failed', message: error.message });
        return;
    }
    try {
        await answer(core, message);
    } catch (error) {
        postMessage({ kind: 'error', message: error?.message ?? String(error) });
    }
};

async function answer(core, message) {
    switch (message.kind) {
        case 'generate':
            postMessage({ kind: 'file', bytes: await generate(core, message) });
            break;
        case 'warm-up':
            // A few hundred instances made and dropped while the page is idle: the browser compiles
            // the busy functions with its optimising tier, and the first real range runs at full speed.
            await generate(core, { format: 'sparse', first: 0, count: 500, zip: false }, true);
            postMessage({ kind: 'warm' });
            break;
        case 'solve':
            solve(core, message);
            break;
        case 'time-solve': {  // one run per code, for the benchmark against the native tool
            const started = performance.now();
            const values = message.codes.map((code) => core.solve(code, -1, null, '').value);
            postMessage({ kind: 'timed', values, seconds: (performance.now() - started) / 1000 });
            break;
        }
    }
}
