// The page's worker: ranges of instances as one stream or a zip, and the exact solver, so that
// the page never waits on them. The page ends a worker to cancel its work.
import LoadUflgen from './uflgen.mjs';
import { Zip, ZipDeflate } from './fflate.js';

const ready = LoadUflgen();
const kBatch = 250;  // codes per call into the module and per progress message

function generate(core, { format, extension, first, count, zip }, quiet = false) {
    const parts = [];
    let archive = null;
    if (zip) {
        archive = new Zip((error, chunk) => {
            if (error) throw error;
            parts.push(chunk);
        });
    }
    core.clearBytes(zip ? 0 : count * 16064);  // a window file's size: the stream's usual need
    for (let done = 0; done < count;) {
        const n = Math.min(kBatch, count - done);
        if (zip) {
            for (let k = 0; k < n; ++k) {
                const code = first + done + k;
                const file = new ZipDeflate(`${code}${extension}`, { level: 6 });
                archive.add(file);
                file.push(core.instanceBytes(format, code, 1).slice(), true);
            }
        } else {
            core.appendInstances(format, first + done, n);
        }
        done += n;
        if (done < count && !quiet) postMessage({ kind: 'progress', done, total: count });
    }
    if (zip) archive.end();
    else parts.push(core.bytes());  // copied once, into the Blob
    return new Blob(parts, { type: zip ? 'application/zip' : 'application/octet-stream' });
}

// With rounds, the solver runs under growing time limits, each round from the start, and every
// round that stops at its limit reports the best value and bound so far; without, one run.
function solve(core, { code, rounds }) {
    const started = performance.now();
    if (!rounds) {
        postMessage({ kind: 'solved', ...core.solve(code, 0) });
        return;
    }
    let best = Infinity;
    let bound = 0;
    let nodes = 0;
    for (let limit = 0.25; ; limit *= 2) {
        const run = core.solve(code, limit);
        nodes += run.nodes;
        if (run.optimal) {
            postMessage({ kind: 'solved', ...run, nodes, seconds: (performance.now() - started) / 1000 });
            return;
        }
        best = Math.min(best, run.value);
        bound = Math.max(bound, run.bound);
        postMessage({ kind: 'progress', nodes, best, bound, seconds: (performance.now() - started) / 1000 });
    }
}

onmessage = async (event) => {
    const core = await ready;
    const message = event.data;
    switch (message.kind) {
        case 'generate':
            postMessage({ kind: 'file', bytes: generate(core, message) });
            break;
        case 'warm-up':
            // A few hundred instances made and dropped while the page is idle: the browser compiles
            // the busy functions with its optimising tier, and the first real range runs at full speed.
            generate(core, { format: 'sparse', first: 0, count: 500, zip: false }, true);
            postMessage({ kind: 'warm' });
            break;
        case 'solve':
            solve(core, message);
            break;
        case 'time-solve': {  // one run per code, for the benchmark against the native tool
            const started = performance.now();
            const values = message.codes.map((code) => core.solve(code, 0).value);
            postMessage({ kind: 'timed', values, seconds: (performance.now() - started) / 1000 });
            break;
        }
    }
};
