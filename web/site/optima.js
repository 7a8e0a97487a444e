// The table of proven optima shipped with the site (docs/optima.csv): code, status, value, bound,
// open, facilities, nodes, seconds.
export async function loadOptima(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
    const lines = (await response.text()).split(/\r?\n/);
    const rows = new Map();
    let first = Infinity;
    let last = -Infinity;
    for (const line of lines.slice(1)) {
        if (!line) continue;
        const [code, status, value, bound, , facilities, nodes, seconds] = line.split(',');
        const c = Number(code);
        rows.set(c, {
            status, value: Number(value), bound: Number(bound),
            facilities: facilities.split(' ').map(Number), nodes: Number(nodes), seconds: Number(seconds),
        });
        first = Math.min(first, c);
        last = Math.max(last, c);
    }
    return { rows, first, last };
}
