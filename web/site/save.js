// Saving bytes: the browser's save dialog where it has one, otherwise a download. What the user
// chose last is offered again, as the window's dialog does, for as long as the page is open.
const kTypes = {
    window: { description: 'Text file', accept: { 'text/plain': ['.txt'] } },
    zip: { description: 'Zip archive', accept: { 'application/zip': ['.zip'] } },
};
let lastName = null;

export async function saveFile(bytes, name, kind) {
    const blob = bytes instanceof Blob ? bytes : new Blob([bytes], { type: 'application/octet-stream' });
    if (typeof window.showSaveFilePicker === 'function') {
        // The window's dialog starts empty and offers the name chosen last.
        const options = { types: [kTypes[kind] ?? { description: `${kind} file`, accept: { 'application/octet-stream': [extensionOf(name)] } }] };
        if (kind !== 'window') options.suggestedName = name;
        else if (lastName) options.suggestedName = lastName;
        let handle;
        try {
            handle = await window.showSaveFilePicker(options);
        } catch (e) {
            if (e.name === 'AbortError') return;  // cancelled: nothing written, nothing shown
            throw e;
        }
        const writable = await handle.createWritable();
        await writable.write(blob);
        await writable.close();
        if (kind === 'window') lastName = handle.name;
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function extensionOf(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(dot) : '.txt';
}
