/*
 * Locates the program folder, the folder of its INI file and, from that file's VURN section, the
 * folders and connection strings for short path codes. The program folder can be fixed by
 * FixaPastaPrograma and otherwise is the executable's folder; PastaIni builds on it and may switch
 * to a per-user copy of the INI. CaminhoPorCodigo reads the INI anew at each call, derives the
 * year folder names from Ano, and answers from one of two tables: one for a local installation and
 * one for a server, where paths seen by this machine and by the server differ. Some codes create
 * their folder before returning, raising Excecao when that fails.
 */
#include "data/Configuracao.h"

#include "platform/ArquivoIni.h"
#include "platform/Conversao.h"
#include "platform/Excecao.h"
#include "text/UFuncoesTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vivez {

namespace {

// An empty value means no folder was fixed and the executable's folder is used.
QString& pastaFixada()
{
    static QString p;
    return p;
}

QString comBarra(const QString& pasta)
{
    // Only '/' counts as a trailing separator, so a path ending in a backslash still gets a '/'
    // added.
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}


// The installation root of a path: up to and including the first "VURN_8"
// (in any case, written back in upper case); the whole path without one.
QString raiz(const QString& caminho)
{
    static const QString marca = QStringLiteral("VURN_8");
    const qsizetype i = MaiusculasAscii(caminho).indexOf(marca);
    // "c:/dados/vurn_8/arq" gives "c:/dados/VURN_8", and a path without the mark comes back
    // unchanged.
    return i < 0 ? caminho : caminho.left(i) + marca;
}

// The extension of a file name written with either separator.
QString extensao(const QString& caminho)
{
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    if (ponto < 0)
        return {};
    // ':' counts as a separator too, so in "C:\a.b\arq" the dot before the last separator gives no
    // extension.
    const qsizetype sep = std::max({caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u':')});
    return ponto > sep ? caminho.mid(ponto) : QString();
}

bool ehBancoFdb(const QString& caminho)
{
    // The extension is trimmed and upper-cased, so ".fdb " also matches.
    return MaiusculasAscii(AparaTexto(extensao(caminho))) == QStringLiteral(".FDB");
}

[[noreturn]] void falhaDiretorio(const QString& pasta)
{
    throw Excecao(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

// Creates the folder with its parents when it is missing; returns it.
QString criaPastas(const QString& pasta)
{
    // mkpath creates every missing parent; criaPasta below uses mkdir, which creates only the last
    // folder.
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
        falhaDiretorio(pasta);
    return pasta;
}

// Creates the last folder of the path when it is missing (its parent must
// exist); returns it.
QString criaPasta(const QString& pasta)
{
    if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
        falhaDiretorio(pasta);
    return pasta;
}

QString exportaOuImporta(const QString& codigo)
{
    // Only "DE" maps to EXPORTA; any other code, such as "DI", maps to IMPORTA.
    return codigo == u"DE" ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA");
}

// The number written after a two-letter code ("DA3": 3), or 1.
int numeroApos(const QString& codigo)
{
    // "DA" gives 1 and "DA3" gives 3; text after the code that is no number fails inside
    // paraInteiro.
    const QString resto = codigo.mid(2);
    return resto.isEmpty() ? 1 : paraInteiro(resto);
}

} // namespace

QString LeVariavelAmbiente(const QString& nome)
{
    return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

QString PastaPrograma()
{
    const QString& p = pastaFixada();
    // A fixed folder wins when it is not empty.
    return comBarra(p.isEmpty() ? QCoreApplication::applicationDirPath() : p);
}

void FixaPastaPrograma(const QString& pasta)
{
    pastaFixada() = pasta;
}

QString PastaIni(const QString& nomeArquivo)
{
    const QString programa = PastaPrograma();
    QString usuario = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    const bool temUsuario = !AparaTexto(usuario).isEmpty();
    if (temUsuario)
        usuario = comBarra(usuario) + QStringLiteral("Carvendi/VURN_8/");

    const ArquivoIni ini(programa + QStringLiteral("VURN.INI"));
    // The switch is read only from the program folder's INI and is on only for exactly "S"; the
    // default "N" keeps it off.
    const bool porUsuario = ini.leTexto(QStringLiteral("VURN"), QStringLiteral("TERMINAL_SERVICES"),
                                        QStringLiteral("N")) == QStringLiteral("S");
    // Without APPDATA there is no per-user folder: the program folder's file serves.
    if (!porUsuario || !temUsuario)
        return programa;

    // The program folder's file is copied only when the user's file is missing, so an existing
    // per-user file is never overwritten.
    if (!QFileInfo::exists(usuario + nomeArquivo)) {
        if (!QDir().mkpath(usuario))
            return programa;
        if (!QFile::copy(programa + nomeArquivo, usuario + nomeArquivo))
            return programa;
    }
    // The final check falls back to the program folder if the copy still left no file.
    return QFileInfo::exists(usuario + nomeArquivo) ? usuario : programa;
}

QString CaminhoPorCodigo(const QString& codigo)
{
    const ArquivoIni ini(PastaIni(QStringLiteral("VURN.INI")) + QStringLiteral("VURN.INI"));
    const QString secao = QStringLiteral("VURN");
    auto le = [&](const char* chave, const QString& padrao = {}) {
        return ini.leTexto(secao, QString::fromLatin1(chave), padrao);
    };

    const QString anoTexto = le("Ano");
    // The raw Ano text names the current year folder, while the parsed number names others: with
    // Ano=7, "D" uses ARQ7 and "DA2" uses ARQ5.
    const int ano = paraInteiro(anoTexto);
    const QString srv = le("Servidor");
    const QString srvFotos = le("ServidorFOTOS");
    QString srvTabdef = le("ServidorTABDEF");
    // Without their own keys, the TABDEF server falls back to the main server and its path to the
    // root of Caminho_Base_Dados.
    if (srvTabdef.isEmpty())
        srvTabdef = srv;
    const QString so = le("SO_Servidor", QStringLiteral("WINDOWS"));
    const QString cbd = le("Caminho_Base_Dados");
    const QString cbf = le("Caminho_Base_Fotos");
    const QString ds = le("Diretorio_Servidor");
    QString cbdTabdef = le("Caminho_Base_Dados_TABDEF");
    if (cbdTabdef.isEmpty())
        cbdTabdef = raiz(cbd);
    QString dsTabdef = le("Diretorio_Servidor_TABDEF");
    if (AparaTexto(dsTabdef).isEmpty())
        dsTabdef = ds;
    QString dsFotos = le("Diretorio_Servidor_FOTOS");
    if (AparaTexto(dsFotos).isEmpty())
        dsFotos = ds;

    const QString c = MaiusculasAscii(codigo);
    const QString arq = QStringLiteral("ARQ");
    const QString arqAno = arq + anoTexto;
    auto arqDe = [&](int a) { return arq + QString::number(a); };
    // Only the second character is read, so "B3A" means three years back; bnA limits the digit to
    // 2, 3 or 4.
    auto anosAtras = [&](const QString& cod) { return cod.at(1).digitValue(); }; // "B2A" → 2
    const bool bnA = c.size() >= 3 && c.at(0) == u'B' && c.at(2) == u'A'
                     && (c.at(1) == u'2' || c.at(1) == u'3' || c.at(1) == u'4');

    // Local installation: the database files are in this machine's data
    // folder, so every path here is a local path.
    if (srv.isEmpty()) {
        // Every local path is separated with '/'.
        const QString s = QStringLiteral("/");
        // B, D and BK all give the same year folder here.
        if (c == u"B" || c == u"D" || c == u"BK")
            return cbd + arqAno + s;
        if (c.startsWith(u"BA") || c.startsWith(u"DA"))
            return cbd + arqDe(ano - numeroApos(c)) + s;
        if (bnA)
            return cbd + arqDe(ano - anosAtras(c)) + s;
        if (c == u"AP")
            return cbd;
        if (c == u"BKAD" || c == u"BKAB")
            return criaPastas(cbd + arqAno + s + QStringLiteral("BCK") + s);
        if (c == u"TPB" || c == u"TPD")
            return criaPasta(cbd + arqAno + s + QStringLiteral("TEMP") + s);
        if (c == u"DE" || c == u"DI")
            return criaPastas(cbd + arqAno + s + exportaOuImporta(c) + s);
        if (c == u"RTM")
            return criaPasta(cbd + QStringLiteral("RTM") + s);
        // Any code not matched above, unknown ones included, falls through to the TABDEF folder
        // under the root; EXE gives the root itself.
        const QString r = raiz(cbd);
        if (c == u"EXE")
            return r.endsWith(s) ? r : r + s;
        return (r.endsWith(s) ? r : r + s) + QStringLiteral("TABDEF") + s;
    }

    // With a server: L separates the paths seen from this machine, S those
    // seen by the server.
    const QString l = QStringLiteral("/");
    // Only a SO_Servidor of exactly "LINUX" gives '/'; any other value gives backslashes on the
    // server side.
    const QString s = so == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
    // The server connection string is "server:path", built from Servidor and Caminho_Base_Dados.
    const QString banco = srv + u':' + cbd;
    auto fotos = [&](const QString& prefixo) {
        // A Caminho_Base_Fotos that names a .FDB file is used as it is; otherwise the file is
        // FOTOS/VURNFOTOS.FDB under that folder.
        return ehBancoFdb(cbf) ? prefixo + cbf : prefixo + cbf + QStringLiteral("FOTOS") + s + QStringLiteral("VURNFOTOS.FDB");
    };

    if (c == u"D")
        return ds + arqAno + l;
    if (c == u"DF")
        return dsFotos + QStringLiteral("FOTOS") + l;
    if (c == u"B")
        return banco + arqAno + s;
    if (c == u"BF")
        return fotos(srvFotos + u':');
    if (c.startsWith(u"DA"))
        return ds + arqDe(ano - numeroApos(c)) + l;
    // DS counts forward where DA counts back: "DS2" with Ano=7 gives ARQ9.
    if (c.startsWith(u"DS"))
        return ds + arqDe(ano + numeroApos(c)) + l;
    if (c.startsWith(u"BA"))
        return banco + arqDe(ano - numeroApos(c)) + s;
    if (c.startsWith(u"BS"))
        return banco + arqDe(ano + numeroApos(c)) + s;
    if (bnA)
        return banco + arqDe(ano - anosAtras(c)) + s;
    if (c == u"TD") {
        const QString t = raiz(dsTabdef);
        return criaPastas((t.endsWith(l) ? t : t + l) + QStringLiteral("TABDEF") + l);
    }
    if (c == u"TB")
        return srvTabdef + u':' + (cbdTabdef.endsWith(s) ? cbdTabdef : cbdTabdef + s) + QStringLiteral("TABDEF") + s;
    if (c == u"BK")
        return cbd + arqAno + s;
    // The same photo database path as BF, without the server prefix.
    if (c == u"BKF")
        return fotos(QString());
    if (c == u"BKA")
        return cbd + arqDe(ano - 1) + s;
    if (c == u"BKT")
        return cbd + arqAno + s + QStringLiteral("TEMP") + s;
    const QString bck = arqAno + l + QStringLiteral("BCK") + l;
    if (c == u"BKAD")
        return criaPastas(ds + bck);
    // The folder is created through this machine's path, but the path returned is the one the
    // server sees.
    if (c == u"BKAB") {
        criaPastas(ds + bck);
        return cbd + bck;
    }
    if (c == u"AP")
        return ds;
    const QString temp = arqAno + l + QStringLiteral("TEMP") + l;
    if (c == u"TPD")
        return criaPasta(ds + temp);
    // As with BKAB: created locally, returned as the server's path.
    if (c == u"TPB") {
        criaPasta(ds + temp);
        return cbd + temp;
    }
    if (c == u"DE" || c == u"DI")
        return criaPastas(ds + arqAno + l + exportaOuImporta(c) + l);
    if (c == u"RTM")
        return criaPasta(ds + QStringLiteral("RTM") + l);
    if (c == u"EXE") {
        const QString r = raiz(ds);
        return r.endsWith(l) ? r : r + l;
    }
    // With a server, an unknown code gives an empty text.
    return {};
}

QString CaminhoTCEPEPARAM()
{
    // The settings file lives in the current year's local data folder.
    return CaminhoPorCodigo(QStringLiteral("D")) + QStringLiteral("TCEPEPARAM.ini");
}

} // namespace vivez
