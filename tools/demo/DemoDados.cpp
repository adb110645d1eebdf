/*
 * Builds a demo installation: two yearly accounting databases filled with generated data, a chart
 * database, the court's element list and any registered court lists, and a VURN.INI, all made in a
 * temporary folder and then moved into place. A seeded generator writes the base rows in a fixed
 * order of steps, each reading the vectors the earlier ones filled (units, programmes, actions,
 * allocations, accounts). The generator and then every registered part run inside one transaction
 * per database, and parts run in ascending order of their number. Parts and court lists register
 * themselves through two static registries that the constructors of ParteDemo and
 * ListaTribunalDemo fill. Every failure surfaces as a std::runtime_error whose text names the SQL
 * or path involved.
 */
#include "DemoDados.h"

#include "data/CriaBanco.h"
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace vivez::demo {

namespace {

// Single exit for errors: callers see a std::runtime_error carrying the message, whether the cause
// was a database error or a file one.
[[noreturn]] void falha(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

// A prepared INSERT executed once per row.
class Insercao {
public:
    // The statement is prepared once here and run once per row by operator(), so a loop of
    // thousands of rows parses the SQL once; a preparation error reports the SQL itself.
    Insercao(vivez::BancoFirebird& db, const QString& sql) : q_(db), sql_(sql)
    {
        try {
            q_.prepara(sql, false);
        } catch (const vivez::ErroBanco& e) {
            falha(sql + QStringLiteral(": ") + e.mensagem());
        }
    }
    // Values are bound by index in list order, the first to the first '?', then the prepared
    // statement runs; a database error reports the SQL with the engine's message.
    void operator()(const QVariantList& valores)
    {
        try {
            for (int i = 0; i < valores.size(); ++i)
                q_.vincula(i, valores[i]);
            q_.executa();
        } catch (const vivez::ErroBanco& e) {
            falha(sql_ + QStringLiteral(": ") + e.mensagem());
        }
    }

private:
    // The prepared statement, reused by every call.
    vivez::Comando q_;
    // Kept only to name the statement in error messages.
    QString sql_;
};

// A registered part; ordem decides when its preenche runs relative to the others, e.g. 65 before
// 66 before 160.
struct ParteRegistrada {
    int ordem;
    void (*preenche)(BancoDemo&);
};

// Construct-on-first-use keeps the registry valid when static ParteDemo objects of other files
// register before this file's own statics are initialised.
std::vector<ParteRegistrada>& partes()
{
    static std::vector<ParteRegistrada> lista;
    return lista;
}

// Runs every registered part against db, sharing one BancoDemo that carries the year, the scale
// and two callbacks for writing and reading.
void preenchePartes(vivez::BancoFirebird& db, int ano, int escala)
{
    BancoDemo banco;
    banco.ano = ano;
    banco.escala = escala;
    // Each call prepares a fresh statement, binds the values by index and runs it; only the first
    // 300 characters of the SQL go into the error message.
    banco.executa = [&db](const QString& sql, const QVariantList& valores) {
        try {
            vivez::Comando q(db);
            q.prepara(sql, false);
            for (int i = 0; i < valores.size(); ++i)
                q.vincula(i, valores[i]);
            q.executa();
        } catch (const vivez::ErroBanco& e) {
            falha(sql.left(300) + QStringLiteral(": ") + e.mensagem());
        }
    };
    // Fetches every row into memory, each row a list of its column values in select order; parts
    // use it for small lookups such as one row per entity.
    banco.consulta = [&db](const QString& sql, const QVariantList& valores) {
        QList<QVariantList> linhas;
        try {
            vivez::Comando q(db);
            q.prepara(sql, false);
            for (int i = 0; i < valores.size(); ++i)
                q.vincula(i, valores[i]);
            q.executa();
            while (q.proxima()) {
                QVariantList l;
                for (int i = 0; i < q.colunas(); ++i)
                    l.append(q.valor(i));
                linhas.append(l);
            }
        } catch (const vivez::ErroBanco& e) {
            falha(sql.left(300) + QStringLiteral(": ") + e.mensagem());
        }
        return linhas;
    };
    // Sorting a copy leaves the registry in registration order.
    std::vector<ParteRegistrada> ordem = partes();
    // stable_sort keeps parts with equal ordem in the order they registered.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const ParteRegistrada& a, const ParteRegistrada& b) { return a.ordem < b.ordem; });
    for (const ParteRegistrada& p : ordem)
        p.preenche(banco);
}

// For statements whose values are written into the SQL text, with nothing bound.
void executa(vivez::BancoFirebird& db, const QString& sql)
{
    try {
        vivez::Comando q(db);
        q.prepara(sql, false);
        q.executa();
    } catch (const vivez::ErroBanco& e) {
        falha(sql.left(300) + QStringLiteral(": ") + e.mensagem());
    }
}

// Zero-pads to largura and keeps only the last largura digits, so digitos(7, 3) gives "007" and
// digitos(12345, 3) gives "345".
QString digitos(quint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')).right(largura);
}

// CPF and CNPJ with correct check digits.
QString cpf(quint64 semente)
{
    // Base of nine digits from 100000000 + (semente * 7919) % 899999999, then two check digits
    // with weights falling to 2 (10..2, then 11..2), remainder below 2 giving 0. Example semente
    // 1: base 100007919, sum 102, 102 % 11 = 3, digit 8; second sum 145, remainder 2, digit 9;
    // result "10000791989".
    QString d = digitos(100000000 + semente * 7919 % 899999999, 9);
    for (int k = 0; k < 2; ++k) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i)
            soma += d[i].digitValue() * (int(d.size()) + 1 - i);
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

QString cnpj(quint64 semente)
{
    // Eight digits plus "0001", then two check digits whose weights cycle 2..9 from the right
    // (5,4,3,2,9,8,7,6,5,4,3,2 for the first). Example semente 1: base "101047290001", sum 170,
    // remainder 5, digit 6; second sum 175, remainder 10, digit 1; result "10104729000161".
    QString d = digitos(10000000 + semente * 104729 % 89999999, 8) + QStringLiteral("0001");
    for (int k = 0; k < 2; ++k) {
        const int n = int(d.size());
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += d[i].digitValue() * ((n - 1 - i) % 8 + 2);
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

// empresa doubles as an array index elsewhere (seqPorEntidade, seqOp of size 6), so it stays
// between 1 and 5.
struct Entidade {
    int empresa;
    const char* nome;
    const char* tipo;
    int codaudesp;
    const char* funcao;
    const char* subfuncao;
};

// orcamento reaches an entity by kEntidades[empresa - 1], so each row's position must equal its
// empresa minus one.
const Entidade kEntidades[] = {
    {1, "PREFEITURA MUNICIPAL DE SANTA LUZIA DO CAPIBARIBE", "1", 101, "04", "122"},
    {2, "CÂMARA MUNICIPAL DE SANTA LUZIA DO CAPIBARIBE", "2", 102, "01", "031"},
    {3, "FUNDO MUNICIPAL DE SAÚDE", "3", 103, "10", "301"},
    {4, "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS", "4", 104, "09", "272"},
    {5, "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL", "3", 105, "08", "244"},
};

// Functions and sub-functions of the city hall's units.
const char* const kFuncoesPrefeitura[][2] = {
    {"04", "122"}, {"12", "361"}, {"12", "365"}, {"15", "451"}, {"26", "782"},
    {"27", "812"}, {"20", "606"}, {"18", "541"}, {"13", "392"}, {"23", "695"},
};

// Units of the city hall past the twelfth reuse these names with a " - NÚCLEO n" suffix.
const char* const kSecretarias[] = {
    "GABINETE DO PREFEITO", "SECRETARIA DE ADMINISTRAÇÃO", "SECRETARIA DE FINANÇAS",
    "SECRETARIA DE EDUCAÇÃO", "SECRETARIA DE OBRAS E SERVIÇOS URBANOS", "SECRETARIA DE AGRICULTURA",
    "SECRETARIA DE CULTURA E TURISMO", "SECRETARIA DE ESPORTES", "SECRETARIA DE MEIO AMBIENTE",
    "SECRETARIA DE INFRAESTRUTURA", "PROCURADORIA GERAL DO MUNICÍPIO", "CONTROLADORIA GERAL",
};

struct Natureza {
    const char* catec;
    const char* categoria;
    const char* grupo;
    const char* modalidade;
    const char* elemento;
    const char* descricao;
};

// Ficha::natureza is an index into this table; escreveElementos lists its elementos, which are all
// distinct.
const Natureza kNaturezas[] = {
    {"3.1.90.11", "3", "1", "90", "11", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"},
    {"3.1.90.13", "3", "1", "90", "13", "OBRIGAÇÕES PATRONAIS"},
    {"3.3.90.14", "3", "3", "90", "14", "DIÁRIAS - CIVIL"},
    {"3.3.90.30", "3", "3", "90", "30", "MATERIAL DE CONSUMO"},
    {"3.3.90.33", "3", "3", "90", "33", "PASSAGENS E DESPESAS COM LOCOMOÇÃO"},
    {"3.3.90.36", "3", "3", "90", "36", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA"},
    {"3.3.90.39", "3", "3", "90", "39", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"},
    {"4.4.90.51", "4", "4", "90", "51", "OBRAS E INSTALAÇÕES"},
    {"4.4.90.52", "4", "4", "90", "52", "EQUIPAMENTOS E MATERIAL PERMANENTE"},
};

struct Vinculo {
    const char* grupo;
    const char* codigo;
    const char* nome;
    const char* tce;
};

// orcamento picks indices 0 to 5 for allocations; contas cycles through all eight with i % 8.
const Vinculo kVinculos[] = {
    {"001", "001", "RECURSOS ORDINÁRIOS", "01"},
    {"001", "002", "FUNDEB 60%", "02"},
    {"001", "003", "FUNDEB 40%", "03"},
    {"001", "004", "RECURSOS DO SUS", "04"},
    {"001", "005", "ASSISTÊNCIA SOCIAL - FNAS", "05"},
    {"001", "006", "RECURSOS DO RPPS", "06"},
    {"001", "007", "CONVÊNIOS", "07"},
    {"001", "008", "CIDE", "08"},
};

const char* const kTemas[] = {
    "GESTÃO ADMINISTRATIVA", "EDUCAÇÃO DE QUALIDADE", "SAÚDE PARA TODOS", "CIDADE LIMPA",
    "INFRAESTRUTURA URBANA", "DESENVOLVIMENTO RURAL", "CULTURA VIVA", "ESPORTE E LAZER",
    "PROTEÇÃO SOCIAL BÁSICA", "PREVIDÊNCIA DO SERVIDOR", "AÇÃO LEGISLATIVA", "MEIO AMBIENTE SUSTENTÁVEL",
};

const char* const kObjetos[] = {
    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA ATENDER AS NECESSIDADES DA SECRETARIA",
    "CONTRATAÇÃO DE EMPRESA PARA PRESTAÇÃO DE SERVIÇOS DE MANUTENÇÃO PREVENTIVA E CORRETIVA",
    "PAGAMENTO DA FOLHA DE PESSOAL REFERENTE AO MÊS DE COMPETÊNCIA DOS SERVIDORES EFETIVOS",
    "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS DESTINADOS À MERENDA ESCOLAR DA REDE MUNICIPAL",
    "EXECUÇÃO DE OBRAS DE PAVIMENTAÇÃO EM PARALELEPÍPEDOS NAS RUAS DO BAIRRO CENTRAL",
    "AQUISIÇÃO DE MEDICAMENTOS PARA DISTRIBUIÇÃO GRATUITA NAS UNIDADES BÁSICAS DE SAÚDE",
    "LOCAÇÃO DE VEÍCULOS PARA TRANSPORTE DE ESTUDANTES DA ZONA RURAL DO MUNICÍPIO",
    "AQUISIÇÃO DE EQUIPAMENTOS DE INFORMÁTICA PARA MODERNIZAÇÃO ADMINISTRATIVA",
};

const char* const kLicitacoes[] = {"PREGÃO PRESENCIAL", "DISPENSA", "CONVITE", "TOMADA DE PREÇOS",
                                   "INEXIGIBILIDADE", "CONCORRÊNCIA"};

const char* const kNomes[] = {"JOSÉ", "MARIA", "ANTÔNIO", "ANA", "FRANCISCO", "FRANCISCA", "JOÃO",
                              "LUCIANA", "CARLOS", "PATRÍCIA", "PAULO", "FERNANDA", "PEDRO", "JULIANA"};
const char* const kSobrenomes[] = {"DA SILVA", "DOS SANTOS", "DE OLIVEIRA", "DE SOUZA", "PEREIRA",
                                   "FERREIRA", "DE LIMA", "CAVALCANTI", "DE ALBUQUERQUE", "BEZERRA",
                                   "DE MELO", "ARAÚJO", "BARBOSA"};

// Element count as an int, so modulo arithmetic with int indices needs no casts.
template <typename T, size_t N>
constexpr int tamanho(const T (&)[N])
{
    return int(N);
}

// First name cycles every 14, surnames by i / 3 and by i * 7 + 5 over 13; nomePessoa(0) is "JOSÉ
// DA SILVA FERREIRA".
QString nomePessoa(int i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kNomes[i % tamanho(kNomes)]),
             QString::fromUtf8(kSobrenomes[(i / 3) % tamanho(kSobrenomes)]),
             QString::fromUtf8(kSobrenomes[(i * 7 + 5) % tamanho(kSobrenomes)]));
}

// codlo is two digits of empresa + 1 followed by three of the unit's sequence within its entity;
// DESDIS splits it with left(2) and mid(2).
struct Unidade {
    QString codlo;
    int empresa;
    QString funcao;
    QString subfuncao;
};

// natureza indexes kNaturezas and vinculo kVinculos; carried-over payables use fixed indices 3 and
// 0.
struct Ficha {
    int ficha;
    int empresa;
    int natureza;
    int vinculo;
    QString codlo;
};

// Bank account and its entity; contaDe searches these by entity.
struct Conta {
    QString conta;
    int empresa;
};

// Generates the base rows deterministically: the engine is seeded with ano * 1000 + escala, so the
// same year and scale replay the same draws, and adding or moving one draw shifts every value
// after it.
class Gerador {
public:
    Gerador(vivez::BancoFirebird& db, int ano, int escala)
        : db_(db), ano_(ano), escala_(escala), rng_(quint32(ano * 1000 + escala))
    {
    }

    // The order is required: orcamento fills unidades_, programas_, acoes_, fichas_ and restos_;
    // contas fills contas_; registros reads unidades_; despesa reads allocations, accounts,
    // programmes and actions; lancamentos derives entries from the commitments despesa wrote.
    void gera()
    {
        cliente();
        orcamento();
        contas();
        planoDeContas();
        registros();
        despesa();
        receita();
        lancamentos();
    }

private:
    // Both bounds are included.
    int sorteio(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rng_); }
    // Rounded to cents, so stored amounts carry at most two decimals.
    double valor(double de, double ate)
    {
        return std::round(std::uniform_real_distribution<double>(de, ate)(rng_) * 100.0) / 100.0;
    }
    // The span comes from Dec 31's day of year, so leap years reach their 366th day: offsets 0 to
    // 365 in 2012.
    QDate dia(int ano) { return QDate(ano, 1, 1).addDays(sorteio(0, QDate(ano, 12, 31).dayOfYear() - 1)); }
    // Dates past the generated year are clamped to its December 31.
    QDate ate31(QDate d) const { return d.year() > ano_ ? QDate(ano_, 12, 31) : d; }
    // The send month: January for most rows, a later month for some.
    QDate envio(int i) { return i % 7 == 3 ? QDate(ano_, 1 + 1 + i % 11, 1) : QDate(ano_, 1, 1); }

    // The client row and entity 1 both get cnpj(1), so the city hall's CNPJ is the same in CADCLI
    // and TABEMPRESA.
    void cliente()
    {
        Insercao cad(db_, QStringLiteral("INSERT INTO CADCLI (EMPRESA, CLNT1, ENDERE, CID, EST, CGC, MEXER, "
                                         "FORMATO_EMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        cad({1, QStringLiteral("PREFEITURA MUNICIPAL DE SANTA LUZIA DO CAPIBARIBE"),
             QStringLiteral("PRAÇA DA MATRIZ, 100 - CENTRO"), QStringLiteral("SANTA LUZIA DO CAPIBARIBE"),
             QStringLiteral("PE"), cnpj(1), ano_, QStringLiteral("P")});
        Insercao emp(db_, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CNPJ, TIPO, CODAUDESP) "
                                         "VALUES (?, ?, ?, ?, ?)"));
        for (const Entidade& e : kEntidades)
            emp({e.empresa, QString::fromUtf8(e.nome), cnpj(quint64(e.empresa)), QString::fromLatin1(e.tipo),
                 e.codaudesp});
    }

    void orcamento()
    {
        // Plan, directive law and budget law.
        Insercao ppa(db_, QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) "
                                         "VALUES (?, ?, 'NV', ?, ?)"));
        ppa({1, QStringLiteral("PPA"), QStringLiteral("1.512"), QDate(ano_ - 1, 12, 14)});
        ppa({2, QStringLiteral("LDO"), QStringLiteral("1.498"), QDate(ano_ - 1, 7, 20)});
        // The date goes into the SQL text as dd.MM.yyyy, since executa binds nothing.
        executa(db_, QStringLiteral("INSERT INTO PARAMORC (ID, LEI, DTLEI) VALUES (1, '1.520', '%1')")
                         .arg(QDate(ano_ - 1, 12, 18).toString(QStringLiteral("dd.MM.yyyy"))));

        // Budget units: most of them the city hall's.
        const int nUnidades = 12 * escala_;
        Insercao uni(db_, QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA, CODAUDESP, "
                                         "DT_INSERIR) VALUES (?, ?, ?, ?, ?, ?)"));
        // Of every twelve units, seven go to entity 1, one to entity 2, two to entity 3 and one
        // each to entities 4 and 5.
        static const int kDistribuicao[] = {1, 1, 1, 1, 1, 1, 2, 3, 3, 4, 5, 1};
        // Indexed by empresa; index 0 stays unused.
        int seqPorEntidade[6] = {};
        for (int i = 0; i < nUnidades; ++i) {
            const Entidade& e = kEntidades[kDistribuicao[i % 12] - 1];
            const int seq = ++seqPorEntidade[e.empresa];
            // Example: the third unit of entity 1 gets codlo "02" + "003" = "02003".
            Unidade u{digitos(quint64(e.empresa) + 1, 2) + digitos(quint64(seq), 3), e.empresa,
                      QString::fromLatin1(e.funcao), QString::fromLatin1(e.subfuncao)};
            QString nome;
            if (e.empresa == 1) {
                nome = QString::fromUtf8(kSecretarias[(seq - 1) % tamanho(kSecretarias)]);
                // Example: seq 13 reuses the first name as "GABINETE DO PREFEITO - NÚCLEO 13".
                if (seq > tamanho(kSecretarias))
                    nome += QStringLiteral(" - NÚCLEO %1").arg(seq);
                // City-hall units take function and sub-function from a cycle of ten pairs; other
                // entities keep their entity's own.
                u.funcao = QString::fromLatin1(kFuncoesPrefeitura[(seq - 1) % 10][0]);
                u.subfuncao = QString::fromLatin1(kFuncoesPrefeitura[(seq - 1) % 10][1]);
            } else {
                nome = QString::fromUtf8(e.nome) + (seq > 1 ? QStringLiteral(" - UNIDADE %1").arg(seq) : QString());
            }
            // PODER is 1 for the chamber's units and 2 for all others.
            uni({u.codlo, nome, e.empresa == 2 ? 1 : 2, e.empresa, e.codaudesp, envio(i)});
            unidades_.push_back(u);
        }

        // Capped at 9999 so the four-digit codes from digitos stay distinct.
        const int nProgramas = std::min(20 * escala_, 9999);
        Insercao prg(db_, QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES (?, ?, ?)"));
        Insercao obj(db_, QStringLiteral("INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES (?, ?)"));
        for (int i = 1; i <= nProgramas; ++i) {
            const QString tema = QString::fromUtf8(kTemas[(i - 1) % tamanho(kTemas)]);
            const QString nome = i > tamanho(kTemas) ? tema + QStringLiteral(" %1").arg(i) : tema;
            prg({digitos(quint64(i), 4), nome, envio(i)});
            if (i % 5 != 0)   // some programmes have no objectives
                obj({digitos(quint64(i), 4),
                     QStringLiteral("PROMOVER AS AÇÕES DO PROGRAMA %1 COM EFICIÊNCIA E TRANSPARÊNCIA, "
                                    "AMPLIANDO O ATENDIMENTO À POPULAÇÃO DO MUNICÍPIO").arg(nome)});
            programas_.push_back(digitos(quint64(i), 4));
        }

        // Capped at 999 so projects 1001..1999 and activities 2001..2999 never overlap.
        const int nAcoes = std::min(30 * escala_, 999);
        Insercao acao(db_, QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) "
                                          "VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= nAcoes; ++i) {
            acao({QString::number(1000 + i), QStringLiteral("CONSTRUÇÃO E AMPLIAÇÃO DE EQUIPAMENTOS PÚBLICOS %1").arg(i),
                  QStringLiteral("1"), envio(i)});
            acao({QString::number(2000 + i), QStringLiteral("MANUTENÇÃO DAS ATIVIDADES ADMINISTRATIVAS %1").arg(i),
                  QStringLiteral("2"), envio(i + 1)});
            // acoes_ alternates project and activity, so acoes_[1] is "2001".
            acoes_ << QString::number(1000 + i) << QString::number(2000 + i);
        }

        Insercao vin(db_, QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO, "
                                         "VINCODIGO_TCE) VALUES (?, ?, ?, 'O', ?)"));
        for (const Vinculo& v : kVinculos)
            vin({QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), QString::fromUtf8(v.nome),
                 QString::fromLatin1(v.tce)});

        // Budget allocations, then the carried-over payables' and the
        // extra-budget allocations.
        Insercao dis(db_, QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, BALCO, BALCO_TCE, EXTRA, "
            "RPROC, COD_TCE, EXP_TCE, DT_INSERIR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)"));
        Insercao orc(db_, QStringLiteral("UPDATE OR INSERT INTO DESORC (CODLO, PROJATIV, EMPRESA, VALOR) "
                                         "VALUES (?, ?, ?, ?) MATCHING (CODLO, PROJATIV)"));
        const int nFichas = 200 * escala_;
        int ficha = 0;
        for (int i = 0; i < nFichas; ++i) {
            // Allocations go to units round-robin.
            const Unidade& u = unidades_[size_t(i) % unidades_.size()];
            const int nat = i % tamanho(kNaturezas);
            const Natureza& n = kNaturezas[nat];
            // Entities 3, 4 and 5 get sources SUS, RPPS and FNAS; the city hall and chamber get
            // FUNDEB 60% on every third allocation and ordinary resources otherwise.
            const int vin = u.empresa == 3 ? 3 : u.empresa == 4 ? 5 : u.empresa == 5 ? 4 : i % 3 == 0 ? 1 : 0;
            // The action is drawn, then the amount, then the programme inside the braced list
            // below, whose elements are evaluated left to right; reordering these changes every
            // later value.
            const QString projativ = acoes_[sorteio(0, int(acoes_.size()) - 1)];
            const double dotac = valor(20000, 1500000);
            // BALCO is "33" + element + "00000", e.g. element 30 gives "333000000".
            dis({++ficha, u.empresa, u.codlo, u.codlo.left(2), u.codlo.mid(2), u.funcao, u.subfuncao,
                 programas_[size_t(sorteio(0, int(programas_.size()) - 1))], projativ, QString::fromLatin1(n.catec),
                 QString::fromLatin1(n.categoria), QString::fromLatin1(n.grupo), QString::fromLatin1(n.modalidade),
                 QString::fromLatin1(n.elemento), QString::fromLatin1(kVinculos[vin].grupo),
                 QString::fromLatin1(kVinculos[vin].codigo), dotac, QStringLiteral("33") + n.elemento + "00000",
                 QVariant(), QStringLiteral("N"), QVariant(), QVariant(), QVariant(), envio(i)});
            // MATCHING (CODLO, PROJATIV) makes a later allocation with the same unit and action
            // overwrite VALOR with its own amount instead of adding to it.
            orc({u.codlo, projativ, u.empresa, dotac});
            // despesa draws the year's commitments from these.
            fichas_.push_back({ficha, u.empresa, nat, vin, u.codlo});
        }
        // Carried-over payables' allocations: even i is processed (RPROC 'S', BALCO 321120000),
        // odd i is not (321110000); amounts are zero.
        for (int i = 0; i < 10 * escala_; ++i) {
            const Unidade& u = unidades_[size_t(i) % unidades_.size()];
            const bool processado = i % 2 == 0;
            dis({++ficha, u.empresa, u.codlo, u.codlo.left(2), u.codlo.mid(2), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("001"),
                 QStringLiteral("001"), 0, processado ? QStringLiteral("321120000") : QStringLiteral("321110000"),
                 QVariant(), QStringLiteral("S"), processado ? QStringLiteral("S") : QStringLiteral("N"),
                 processado ? QStringLiteral("532200000") : QStringLiteral("531200000"), QStringLiteral("S"),
                 QDate(ano_, 1, 1)});
            // Recorded with natureza 3 and vinculo 0 for despesa's carried-over commitments.
            restos_.push_back({ficha, u.empresa, 3, 0, u.codlo});
        }
        // Extra-budget allocations cycle through the five entities, all on the first unit's codlo
        // and account 218810100.
        for (int i = 0; i < 5 * escala_; ++i) {
            const Entidade& e = kEntidades[i % tamanho(kEntidades)];
            dis({++ficha, e.empresa, unidades_[0].codlo, unidades_[0].codlo.left(2), unidades_[0].codlo.mid(2),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QStringLiteral("001"), QStringLiteral("001"), 0, QStringLiteral("218810100"),
                 QStringLiteral("218810100"), QStringLiteral("S"), QVariant(), QStringLiteral("218810100"),
                 QStringLiteral("S"), QDate(ano_, 1, 1)});
        }
    }

    // Bank accounts cycle entities and banks; example i = 7 gives "10007-7" for entity 3 at bank
    // "104", and every i with i % 40 == 17 leaves CLASSPI null.
    void contas()
    {
        Insercao con(db_, QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, BALCO_TCE, CLASSPI, TIPO, "
            "VINGRUPO, VINCODIGO, SALDOINICIAL, DT_INSERIR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        static const char* const kBancos[][2] = {{"001", "3012-1"}, {"104", "0876-5"}, {"237", "1440-2"}};
        static const char* const kTitulos[] = {"FPM - MOVIMENTO", "FUNDEB 60% - PAGAMENTO", "ICMS - MOVIMENTO",
                                               "SUS - ATENÇÃO BÁSICA", "FNAS - BLOCO PROTEÇÃO", "RPPS - APLICAÇÃO",
                                               "CONVÊNIO PAVIMENTAÇÃO", "RECURSOS PRÓPRIOS"};
        const int nContas = 80 * escala_;
        for (int i = 0; i < nContas; ++i) {
            const Entidade& e = kEntidades[i % tamanho(kEntidades)];
            const auto& banco = kBancos[i % 3];
            const QString conta = QStringLiteral("%1-%2").arg(10000 + i).arg(i % 10);
            con({conta, e.empresa, QString::fromLatin1(banco[0]), QString::fromLatin1(banco[1]), conta,
                 QString::fromUtf8(kTitulos[i % tamanho(kTitulos)]), QStringLiteral("111"),
                 QStringLiteral("111110200"), i % 40 == 17 ? QVariant() : QVariant(QString::number(1 + i % 3)),
                 QStringLiteral("B"), QStringLiteral("001"), QString::fromLatin1(kVinculos[i % 8].codigo),
                 valor(1000, 900000), envio(i)});
            contas_.push_back({conta, e.empresa});
        }
        // Cash accounts "CAIXA01" to "CAIXA05" are not added to contas_, so commitment payments
        // and revenue deposits below never use them.
        for (const Entidade& e : kEntidades)
            con({QStringLiteral("CAIXA%1").arg(e.empresa, 2, 10, QLatin1Char('0')), e.empresa, QVariant(), QVariant(),
                 QVariant(), QStringLiteral("CAIXA GERAL"), QStringLiteral("311101"), QStringLiteral("111110100"),
                 QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("001"), QStringLiteral("001"),
                 valor(100, 5000), QDate(ano_, 1, 1)});
    }

    // Writes the court chart CONPLA_TCE and copies it per entity into CONPLA_VURN.
    void planoDeContas()
    {
        struct Sintetica {
            const char* balco;
            const char* titco;
        };
        static const Sintetica kPlano[] = {
            {"100000000", "ATIVO"}, {"110000000", "ATIVO CIRCULANTE"},
            {"111000000", "CAIXA E EQUIVALENTES DE CAIXA"},
            {"111100000", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL"},
            {"111110000", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDAÇÃO"},
            {"111110100", "CAIXA"}, {"111110200", "BANCOS CONTA MOVIMENTO"},
            {"112000000", "CRÉDITOS A CURTO PRAZO"}, {"112110100", "CRÉDITOS TRIBUTÁRIOS A RECEBER"},
            {"113810100", "TRANSFERÊNCIAS A RECEBER"}, {"120000000", "ATIVO NÃO CIRCULANTE"},
            {"121120100", "CRÉDITOS A LONGO PRAZO - EMPRÉSTIMOS CONCEDIDOS"},
            {"121120400", "CRÉDITOS A LONGO PRAZO - FINANCIAMENTOS CONCEDIDOS"},
            {"123110100", "BENS MÓVEIS"}, {"123210100", "BENS IMÓVEIS"},
            {"200000000", "PASSIVO E PATRIMÔNIO LÍQUIDO"}, {"210000000", "PASSIVO CIRCULANTE"},
            {"211110100", "PESSOAL A PAGAR"}, {"211420100", "ENCARGOS SOCIAIS A PAGAR"},
            {"212110100", "EMPRÉSTIMOS A CURTO PRAZO"}, {"213110100", "FORNECEDORES E CONTAS A PAGAR"},
            {"218810100", "CONSIGNAÇÕES"}, {"228110100", "OBRIGAÇÕES A LONGO PRAZO"},
            {"300000000", "VARIAÇÃO PATRIMONIAL DIMINUTIVA"}, {"311110100", "REMUNERAÇÃO A PESSOAL"},
            {"311210100", "ENCARGOS PATRONAIS"}, {"331110100", "CONSUMO DE MATERIAIS"},
            {"332110100", "DIÁRIAS E LOCOMOÇÃO"}, {"332310100", "SERVIÇOS DE TERCEIROS"},
            {"400000000", "VARIAÇÃO PATRIMONIAL AUMENTATIVA"}, {"411210100", "IMPOSTOS SOBRE O PATRIMÔNIO"},
            {"411310100", "IMPOSTOS SOBRE SERVIÇOS"}, {"452110100", "TRANSFERÊNCIAS DA UNIÃO"},
            {"500000000", "CONTROLES DA APROVAÇÃO DO PLANEJAMENTO E ORÇAMENTO"},
            {"522110000", "DOTAÇÃO ORÇAMENTÁRIA"}, {"600000000", "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO"},
            {"622110000", "CRÉDITO DISPONÍVEL"}, {"622130100", "CRÉDITO EMPENHADO A LIQUIDAR"},
            {"622130300", "CRÉDITO EMPENHADO LIQUIDADO A PAGAR"}, {"622130400", "CRÉDITO EMPENHADO LIQUIDADO PAGO"},
            {"700000000", "CONTROLES DEVEDORES"}, {"711110000", "GARANTIAS E CONTRAGARANTIAS RECEBIDAS"},
            {"800000000", "CONTROLES CREDORES"}, {"811110000", "EXECUÇÃO DE GARANTIAS"},
        };
        Insercao pla(db_, QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, ESCRITURACAO, TIPO, FUNCAO, "
                                         "GRUPO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        auto insere = [&](const QString& balco, const QString& titco) {
            // The first digit is the class: odd classes are debit-natured, classes 1–4 go to group
            // P, 5–6 to O, 7–8 to C.
            const int classe = balco[0].digitValue();
            // A code not ending in "0000" is analytic: "111110100" is analytic (S, A), "111110000"
            // synthetic (N, S).
            const bool analitica = !balco.endsWith(QLatin1String("0000"));
            pla({balco, titco, classe % 2 == 1 ? QStringLiteral("D") : QStringLiteral("C"),
                 analitica ? QStringLiteral("S") : QStringLiteral("N"),
                 analitica ? QStringLiteral("A") : QStringLiteral("S"),
                 QStringLiteral("REGISTRA OS VALORES DE %1").arg(titco),
                 classe <= 4 ? QStringLiteral("P") : classe <= 6 ? QStringLiteral("O") : QStringLiteral("C")});
        };
        for (const Sintetica& s : kPlano)
            insere(QString::fromLatin1(s.balco), QString::fromUtf8(s.titco));
        // Detail accounts below a few groups, up to about 160 per scale unit.
        static const Sintetica kGrupos[] = {
            {"11381", "TRANSFERÊNCIAS A RECEBER"}, {"21881", "CONSIGNAÇÕES"}, {"33231", "SERVIÇOS DE TERCEIROS"},
            {"62213", "CRÉDITO EMPENHADO"}, {"52211", "DOTAÇÃO ORÇAMENTÁRIA"}, {"12311", "BENS MÓVEIS"},
            {"41121", "IMPOSTOS SOBRE O PATRIMÔNIO"}, {"81111", "EXECUÇÃO DE GARANTIAS"},
        };
        // The 44 fixed accounts count toward the total of 160 per scale unit, so scale 1 adds 116
        // detail accounts.
        const int nDetalhe = 160 * escala_ - tamanho(kPlano);
        for (int i = 0; i < nDetalhe; ++i) {
            const Sintetica& g = kGrupos[i % tamanho(kGrupos)];
            const int n = 1 + i / tamanho(kGrupos);
            // Suffix is n * 10 + 1 in four digits: n = 1 gives "113810011"; these never end in
            // "0000", so every detail account is analytic.
            insere(QString::fromLatin1(g.balco) + digitos(quint64(n) * 10 + 1, 4).left(4),
                   QStringLiteral("%1 - DETALHAMENTO %2").arg(QString::fromUtf8(g.titco)).arg(n));
        }
        // Each entity gets the whole chart, dated January 1 of the year.
        for (const Entidade& e : kEntidades)
            executa(db_, QStringLiteral("INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) "
                                        "SELECT %1, BALCO, TITCO, D_C, '01.01.%2' FROM CONPLA_TCE")
                             .arg(e.empresa)
                             .arg(ano_));
    }

    // Political agents, then one manager and one authoriser per unit, then the accountant row.
    void registros()
    {
        Insercao ag(db_, QStringLiteral("INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, "
                                        "UF, EMAIL, TIPO, DATA) VALUES (0, ?, ?, 'SDS/PE', ?, ?, 'PE', ?, ?, ?)"));
        int codigo = 0;
        // Each call takes the next code, whose CPF, RG, name and e-mail all derive from it, so
        // every agent's values differ.
        auto agente = [&](const QString& tipo) {
            ++codigo;
            ag({cpf(quint64(codigo)), digitos(quint64(codigo) * 7321 % 9999999, 7), nomePessoa(codigo),
                QStringLiteral("SANTA LUZIA DO CAPIBARIBE"), QStringLiteral("agente%1@santaluzia.pe.gov.br").arg(codigo),
                tipo, QDate(ano_, 1, 1)});
            return codigo;
        };
        // Fixed sequence of types: 1, 2, 4, eight of 3 and one of 6, then one of type 5 per unit
        // besides the first and the chamber's.
        const int prefeito = agente(QStringLiteral("1"));
        agente(QStringLiteral("2"));
        const int presidente = agente(QStringLiteral("4"));
        for (int i = 0; i < 8; ++i)
            agente(QStringLiteral("3"));
        agente(QStringLiteral("6"));

        Insercao ges(db_, QStringLiteral("INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                                         "VALUES (0, ?, ?, ?, NULL)"));
        Insercao ord(db_, QStringLiteral("INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                                         "VALUES (0, ?, ?, ?, NULL)"));
        // Units are read in creation order, so index 0 is the first city-hall unit, given to the
        // agent of type 1.
        for (size_t i = 0; i < unidades_.size(); ++i) {
            const Unidade& u = unidades_[i];
            // The chamber's units answer to its president; every other unit to
            // a secretary of its own (the first city-hall unit to the mayor).
            const int resp = u.empresa == 2 ? presidente : i == 0 ? prefeito : agente(QStringLiteral("5"));
            ges({resp, u.codlo, QDate(ano_, 1, 1)});
            ord({resp, u.codlo, QDate(ano_, 1, 1)});
        }
        // Seed 9001 keeps the accountant's CPF and CNPJ apart from those of agents and suppliers
        // while their seeds stay below it.
        executa(db_, QStringLiteral(
            "INSERT INTO TCEPI_RESPOSANVEL (CODIGO, CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL, "
            "ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, ATIVO) VALUES (0, '%1', 'PE012345O8', "
            "'MARCOS ANTÔNIO DE ALBUQUERQUE', '1', 'ALBUQUERQUE CONTABILIDADE PÚBLICA LTDA', '%2', '81', '34561234', "
            "'99871234', 'contabilidade@albuquerque.com.br', 'RUA DO SOL', '215', 'SALA 3', 'CENTRO', "
            "'SANTA LUZIA DO CAPIBARIBE', 'PE', '55800000', 'S')").arg(cpf(9001), cnpj(9001)));
    }

    // Commitments with liquidation, payment order and split, for carried-over payables and the
    // year, then annulments.
    void despesa()
    {
        const int nFornecedores = 100 * escala_;
        Insercao forn(db_, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) "
                                          "VALUES (?, ?, ?, ?, ?, 'PE')"));
        // Two suppliers in three are companies with cnpj(i + 100) and code 02; every third is a
        // person with cpf(i + 100) and code 01. Example i = 1: "COMERCIAL SANTOS LTDA 1", from the
        // last word of "DOS SANTOS".
        for (int i = 1; i <= nFornecedores; ++i) {
            const bool pj = i % 3 != 0;
            forn({i, pj ? QStringLiteral("COMERCIAL %1 LTDA").arg(QString::fromUtf8(kSobrenomes[i % 13]).section(' ', -1))
                              + QStringLiteral(" %1").arg(i)
                        : nomePessoa(i + 100),
                  pj ? cnpj(quint64(i) + 100) : cpf(quint64(i) + 100), pj ? QStringLiteral("02") : QStringLiteral("01"),
                  QStringLiteral("SANTA LUZIA DO CAPIBARIBE")});
        }

        Insercao emp(db_, QStringLiteral(
            "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, DTLIQ, SUBEM, REFORCO, "
            "TPEM, LICIT, PROCLIC, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, PRODU, DOCUM, VINGRUPO, "
            "VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT, ANO_RESTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, "
            "?, ?, ?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?)"));
        Insercao sub(db_, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG, DOC, PRODU) "
                                         "VALUES (?, 1, ?, ?, ?, ?, ?, ?)"));
        Insercao op(db_, QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, CODIF, PRODU) "
                                        "VALUES (?, ?, ?, 'S', ?, ?, ?)"));
        Insercao rat(db_, QStringLiteral(
            "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, VINGRUPO, "
            "VINCODIGO, DTLAN, CHEQN, ITEM, VALOR) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, '1', ?)"));

        // pkemp numbers every DESPES row, annulments included; ordpg numbers payment orders across
        // all entities.
        int pkemp = 0;
        int ordpg = 0;
        // Per-entity sequence of payment orders, indexed by empresa.
        int seqOp[6] = {};
        // Redraws until the account belongs to the entity; contas() spreads accounts over all five
        // entities, so each has some.
        auto contaDe = [&](int empresa) {
            for (;;) {
                const Conta& c = contas_[size_t(sorteio(0, int(contas_.size()) - 1))];
                if (c.empresa == empresa)
                    return c.conta;
            }
        };
        // One commitment with its liquidation and payment; `resto` marks a
        // payable carried over from the previous year.
        auto empenho = [&](const Ficha& f, QDate data, bool resto, bool processado) {
            // Supplier, amount, history, tender kind and then the liquidation and payment draws
            // come in this order on every call.
            const Natureza& n = kNaturezas[f.natureza];
            const int codif = sorteio(1, nFornecedores);
            const double vadem = valor(150, 60000);
            const QString historico = QString::fromUtf8(kObjetos[sorteio(0, tamanho(kObjetos) - 1)]);
            const int licit = sorteio(0, tamanho(kLicitacoes) - 1);
            const int pk = ++pkemp;
            // Most commitments are liquidated some days later and paid some days after that.
            const bool liquida = resto ? true : sorteio(1, 100) <= 85;
            const bool paga = liquida && sorteio(1, 100) <= (resto ? 60 : 85);
            // Processed carried-over payables liquidate 10 days after the commitment; unprocessed
            // ones on a random day of the year; the year's up to 20 days later, clamped. Example:
            // Dec 25 plus 15 days becomes Dec 31.
            QDate dtLiq = resto ? (processado ? data.addDays(10) : QDate(ano_, sorteio(1, 11), sorteio(1, 28)))
                                : ate31(data.addDays(sorteio(0, 20)));
            if (dtLiq.year() < ano_ && !processado)
                dtLiq = QDate(ano_, 2, 10);
            // A payment still in the previous year (a processed payable from late last year) moves
            // to January 2–28.
            QDate dtPag = ate31(dtLiq.addDays(sorteio(1, 25)));
            if (dtPag.year() < ano_)
                dtPag = QDate(ano_, 1, sorteio(2, 28));
            // Every carried-over commitment gets the same old code: "04.122." + "0001" + "." +
            // "2001".
            const QString cfpro = QStringLiteral("04.122.%1.%2").arg(programas_[0], acoes_[1]);
            // TPEM is "ES" when pk % 17 == 0 (checked first, so 391 is "ES"), "GL" when pk % 23 ==
            // 0, else "OR"; PROCLIC for pk 5 in 2013 is "006/2013". Carried-over rows leave CATEC
            // null and fill the *_ANT fields.
            emp({pk, QVariant(), pk, f.ficha, codif, data, vadem, paga ? vadem : 0.0,
                 paga ? QVariant(dtPag) : QVariant(), liquida ? QVariant(dtLiq) : QVariant(), liquida ? 1 : 0,
                 QString::fromLatin1(pk % 17 == 0 ? "ES" : pk % 23 == 0 ? "GL" : "OR"),
                 QString::fromUtf8(kLicitacoes[licit]), QStringLiteral("%1/%2").arg(pk % 300 + 1, 3, 10, QLatin1Char('0')).arg(data.year()),
                 resto ? QVariant() : QVariant(QString::fromLatin1(n.catec)),
                 QString::fromLatin1(n.categoria), QString::fromLatin1(n.grupo), QString::fromLatin1(n.modalidade),
                 QString::fromLatin1(n.elemento), historico, QStringLiteral("NF %1").arg(pk * 13 % 99991),
                 QString::fromLatin1(kVinculos[f.vinculo].grupo), QString::fromLatin1(kVinculos[f.vinculo].codigo),
                 resto ? QVariant(f.codlo) : QVariant(), resto ? QVariant(cfpro) : QVariant(),
                 resto ? QVariant(QString::fromLatin1(n.catec) + QStringLiteral(".01")) : QVariant(),
                 resto ? QVariant(data.year()) : QVariant()});
            // A single liquidation, numbered 1, for the full amount.
            if (liquida)
                sub({pk, dtLiq, vadem, paga ? vadem : 0.0, paga ? QVariant(dtPag) : QVariant(),
                     QStringLiteral("NF %1").arg(pk * 13 % 99991), historico});
            // Split ID equals the order number, so splits stay numbered from 1 and below 50000000,
            // where the revenue entries start; the cheque is 100000 + ordpg.
            if (paga) {
                ++ordpg;
                op({ordpg, ++seqOp[f.empresa], f.empresa, dtPag, codif, historico});
                rat({ordpg, ordpg, f.empresa, pk, pk, f.ficha, codif, contaDe(f.empresa),
                     QString::fromLatin1(kVinculos[f.vinculo].grupo), QString::fromLatin1(kVinculos[f.vinculo].codigo),
                     dtPag, QString::number(100000 + ordpg), vadem});
            }
            return pk;
        };

        // Payables carried over from the previous year.
        for (const Ficha& f : restos_) {
            // Allocation numbers of carried-over payables are 200 * escala + i + 1, so even i
            // gives an odd number: processado here agrees with RPROC 'S' in DESDIS.
            const bool processado = f.ficha % 2 == 1;
            // Three commitments per carried-over allocation, dated in the previous year.
            for (int k = 0; k < 3; ++k)
                empenho(f, QDate(ano_ - 1, sorteio(2, 12), sorteio(1, 28)), true, processado);
        }
        // The year's commitments; a few are annulled in full before liquidation.
        Insercao anula(db_, QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, "
                                           "SUBEM, REFORCO, TPEM, PRODU) SELECT ?, PKEMP, NEMPG, FICHA, CODIF, "
                                           "DATEADD(5 DAY TO DATAE), -VADEM, 0, 'N', TPEM, "
                                           "'ANULAÇÃO DO EMPENHO ' || NEMPG || ' POR NÃO EXECUÇÃO DO OBJETO' "
                                           "FROM DESPES WHERE PKEMP = ? AND DTLIQ IS NULL AND DATAE <= ?"));
        // About one in forty is marked (i % 40 == 7): 38 of 1500 at scale 1.
        const int nEmpenhos = 1500 * escala_;
        std::vector<int> anular;
        for (int i = 0; i < nEmpenhos; ++i) {
            const Ficha& f = fichas_[size_t(sorteio(0, int(fichas_.size()) - 1))];
            const int pk = empenho(f, dia(ano_), false, false);
            if (i % 40 == 7)
                anular.push_back(pk);
        }
        // Annulments get keys after every commitment; the SELECT copies a row only when the
        // commitment has no liquidation and is dated by December 26, otherwise nothing is
        // inserted.
        for (int pk : anular)
            anula({++pkemp, pk, QDate(ano_, 12, 26)});
    }

    // Revenue codes and allocations per entity, and two extra-budget accounts per entity.
    void receita()
    {
        struct Receita {
            const char* codre;
            const char* nome;
        };
        static const Receita kReceitas[] = {
            {"1112.02.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"},
            {"1112.08.00", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS"},
            {"1113.05.00", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA"},
            {"1721.01.02", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS"},
            {"1721.35.00", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO"},
            {"1724.01.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB"},
            {"1999.00.00", "OUTRAS RECEITAS"},
        };
        Insercao tab(db_, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES (?, ?, 'S')"));
        for (const Receita& r : kReceitas)
            tab({QString::fromLatin1(r.codre), QString::fromUtf8(r.nome)});
        Insercao dis(db_, QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, TOTOR, COD_TCE, "
                                         "EXP_TCE, VINGRUPO, VINCODIGO, DT_INSERIR) VALUES (?, ?, ?, 'N', ?, ?, ?, "
                                         "'S', '001', '001', ?)"));
        int ficha = 0;
        for (const Entidade& e : kEntidades)
            for (int i = 0; i < (e.empresa == 1 ? tamanho(kReceitas) : 1); ++i) {
                const QString codre = QString::fromLatin1(kReceitas[e.empresa == 1 ? i : tamanho(kReceitas) - 1].codre);
                QString digitosCodigo = codre;
                digitosCodigo.remove(QLatin1Char('.'));
                // BALCO is "4" + the first eight digits of the code: "1112.02.00" gives
                // "411120200"; the forecast total grows with the scale.
                dis({++ficha, e.empresa, codre, QStringLiteral("4") + digitosCodigo.left(8), valor(50000, 9000000) * escala_,
                     digitosCodigo.left(8), QDate(ano_, 1, 1)});
            }
        Insercao ext(db_, QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (?, ?, ?, ?)"));
        for (const Entidade& e : kEntidades) {
            ext({1, e.empresa, QStringLiteral("INSS RETIDO"), QStringLiteral("218810100")});
            ext({2, e.empresa, QStringLiteral("IRRF RETIDO"), QStringLiteral("218810100")});
        }
    }

    // Accounting entries and bank movements, derived set-based from the
    // commitments, liquidations and payments, plus monthly revenue deposits.
    void lancamentos()
    {
        // Date literal written into the SQL as '01.01.year'.
        const QString inicio = QStringLiteral("'01.01.%1'").arg(ano_);
        // One call writes two set-based INSERTs: lado 0 puts valorSql in DEBIT on the debit
        // account, lado 1 in CREDI on the credit account, with SEQUENCIA = sequencia + lado. The
        // arguments are SQL expressions pasted into the text, except evento and the accounts,
        // which are quoted.
        auto linhas = [&](const QString& origem, const QString& sequencia, const QString& ie, const QString& evento,
                          const QString& chave, const QString& data, const QString& debito, const QString& credito,
                          const QString& valorSql, const QString& historico, const QString& condicao) {
            for (int lado = 0; lado < 2; ++lado)
                executa(db_, QStringLiteral(
                    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, DISCRI) "
                    "SELECT %1 + %2, D.EMPRESA, %3, %4, '%5', %6, '%7', %8, %9, SUBSTRING(%10 FROM 1 FOR 180) "
                    "FROM %11 WHERE %12")
                    .arg(sequencia).arg(lado).arg(data, ie, evento, chave, lado == 0 ? debito : credito,
                                                   lado == 0 ? QStringLiteral("0") : valorSql,
                                                   lado == 0 ? valorSql : QStringLiteral("0"))
                    .arg(historico, origem, condicao));
        };
        // Every line below derives from the commitment joined to its allocation, whose EMPRESA
        // becomes the UG.
        const QString empenhos = QStringLiteral("DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA");
        // Commitments (annulments reverse the lines through their negative amount).
        linhas(empenhos, QStringLiteral("P.PKEMP * 100"), QStringLiteral("1"), QStringLiteral("1.01"),
               QStringLiteral("'EMP' || P.PKEMP"), QStringLiteral("P.DATAE"), QStringLiteral("622110000"),
               QStringLiteral("622130100"), QStringLiteral("P.VADEM"), QStringLiteral("'EMPENHO ' || P.NEMPG || ' - ' || P.PRODU"),
               QStringLiteral("P.DATAE >= %1").arg(inicio));
        // With liquidation number 1, pk 7 takes SEQUENCIA 700–701 here above, then 710–711,
        // 712–713 and 714–715 below, so the four pairs never collide.
        const QString subs = QStringLiteral("DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP "
                                            "INNER JOIN DESDIS D ON D.FICHA = P.FICHA");
        linhas(subs, QStringLiteral("P.PKEMP * 100 + S.NUMSUB * 10"), QStringLiteral("4"), QStringLiteral("2.01"),
               QStringLiteral("'LIQ' || S.PKEMP || '-' || S.NUMSUB"), QStringLiteral("S.DATAE"),
               QStringLiteral("622130100"), QStringLiteral("622130300"), QStringLiteral("S.VADEM"),
               QStringLiteral("'LIQUIDAÇÃO DO EMPENHO ' || P.NEMPG || ' - ' || S.DOC"),
               QStringLiteral("S.DATAE >= %1").arg(inicio));
        linhas(subs, QStringLiteral("P.PKEMP * 100 + S.NUMSUB * 10 + 2"), QStringLiteral("4"), QStringLiteral("2.01"),
               QStringLiteral("'LIQ' || S.PKEMP || '-' || S.NUMSUB"), QStringLiteral("S.DATAE"),
               QStringLiteral("331110100"), QStringLiteral("213110100"), QStringLiteral("S.VADEM"),
               QStringLiteral("'LIQUIDAÇÃO DO EMPENHO ' || P.NEMPG || ' - ' || S.DOC"),
               QStringLiteral("S.DATAE >= %1").arg(inicio));
        // Only liquidations with an amount paid and a payment date in the year produce payment
        // entries.
        linhas(subs, QStringLiteral("P.PKEMP * 100 + S.NUMSUB * 10 + 4"), QStringLiteral("5"), QStringLiteral("3.01"),
               QStringLiteral("'PAG' || S.PKEMP || '-' || S.NUMSUB"), QStringLiteral("S.DTPAG"),
               QStringLiteral("213110100"), QStringLiteral("111110200"), QStringLiteral("S.VAPAG"),
               QStringLiteral("'PAGAMENTO DO EMPENHO ' || P.NEMPG"),
               QStringLiteral("S.DTPAG >= %1 AND S.VAPAG > 0").arg(inicio));

        // One bank entry per payment split, with the split's ID and its value as DEBIT.
        executa(db_, QStringLiteral("INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) "
                                    "SELECT ID, CONTA, DTLAN, 0, VALOR FROM RATEIO_PAGAMENTO"));
        // Monthly revenue: deposits in the bank accounts and a cash entry per entity.
        Insercao cai(db_, QStringLiteral("INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (?, ?, ?, ?, 0)"));
        Insercao dia(db_, QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, "
                                         "CREDI, DEBIT, DISCRI) VALUES (?, ?, ?, 1, '4.01', ?, ?, ?, ?, ?)"));
        // Revenue deposits take IDs from 50000001 upward, 12 × 80 × escala of them, above the
        // payment splits' IDs.
        int id = 50000000;
        // 64-bit, as these SEQUENCIA values exceed an int and sit above the PKEMP * 100 based
        // ones.
        qint64 seq = 9000000000LL;
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate data(ano_, mes, 10);
            // Every bank account receives one deposit on the 10th of each month.
            for (const Conta& c : contas_)
                cai({++id, c.conta, data, valor(5000, 400000)});
            for (const Entidade& e : kEntidades) {
                const double v = valor(500, 20000);
                const QString chave = QStringLiteral("REC%1-%2").arg(e.empresa).arg(mes);
                const QString hist = QStringLiteral("ARRECADAÇÃO DIRETA NA TESOURARIA - %1/%2").arg(mes).arg(ano_);
                // Each entity's monthly cash revenue: debit to cash 111110100 and a matching
                // credit to 411210100 under the same key.
                dia({++seq, e.empresa, data, chave, QStringLiteral("111110100"), 0.0, v, hist});
                dia({++seq, e.empresa, data, chave, QStringLiteral("411210100"), v, 0.0, hist});
            }
        }
    }

    // Borrowed; the database must stay open for the generator's lifetime.
    vivez::BancoFirebird& db_;
    int ano_;
    int escala_;
    // Only sorteio, valor and dia draw from it, so the order of their calls fixes the data.
    std::mt19937 rng_;
    // Filled by orcamento and contas; read by every later step.
    std::vector<Unidade> unidades_;
    std::vector<QString> programas_;
    QStringList acoes_;
    std::vector<Ficha> fichas_;
    std::vector<Ficha> restos_;
    std::vector<Conta> contas_;
};

// The court's list of expense elements, as a client-dataset XML packet.
void escreveElementos(const QString& caminho)
{
    // Two string fields of size 256, then one row per nature's element and the two pension
    // elements.
    vivez::DataPacket p;
    for (const char* campo : {"CODIGO", "DESCRICAO"}) {
        vivez::FieldDef f;
        f.name = QLatin1String(campo);
        f.type = vivez::FieldType::String;
        f.size = 256;
        p.fields.append(f);
    }
    for (const Natureza& n : kNaturezas)
        p.rows.append(QVariantList{QString::fromLatin1(n.elemento), QString::fromUtf8(n.descricao)});
    // The pension fund's payroll elements.
    p.rows.append(QVariantList{QStringLiteral("01"), QStringLiteral("APOSENTADORIAS E REFORMAS")});
    p.rows.append(QVariantList{QStringLiteral("03"), QString::fromUtf8("PENSÕES")});
    try {
        p.saveToFile(caminho, vivez::DataPacketFormat::XML);
    } catch (const std::exception&) {
        falha(QStringLiteral("Não foi possível gravar ") + caminho);
    }
}

}  // namespace

// Each static ParteDemo object adds its part to the registry when constructed.
ParteDemo::ParteDemo(int ordem, void (*preenche)(BancoDemo& banco))
{
    partes().push_back({ordem, preenche});
}

namespace {

// A court list: its file name under TABDEF and the function that writes it.
struct ListaRegistrada {
    QString arquivo;
    void (*escreve)(const QString&);
};

// Construct-on-first-use, as for partes().
std::vector<ListaRegistrada>& listasTribunal()
{
    static std::vector<ListaRegistrada> lista;
    return lista;
}

}  // namespace

// Registers a writer; CriaPastaDemo calls it with the file's temporary path.
ListaTribunalDemo::ListaTribunalDemo(const char* arquivo, void (*escreve)(const QString& caminho))
{
    listasTribunal().push_back({QString::fromLatin1(arquivo), escreve});
}

// Opens as SYSDBA and runs the generator and every part inside one transaction guard, committed
// only after all of them succeed.
void PreencheBancoContabil(const QString& caminho, int ano, int escala)
{
    vivez::BancoFirebird db;
    db.setDatabaseName(caminho);
    db.setUserName(QStringLiteral("SYSDBA"));
    try {
        db.open();
    } catch (const vivez::ErroBanco& e) {
        falha(QStringLiteral("Não foi possível abrir ") + caminho + QStringLiteral(": ") + e.mensagem());
    }
    try {
        vivez::GuardaTransacao t(db);
        Gerador(db, ano, escala).gera();
        preenchePartes(db, ano, escala);
        t.commit();
    } catch (const vivez::ErroBanco& e) {
        db.close();
        falha(e.mensagem());
    } catch (...) {
        db.close();
        throw;
    }
    db.close();
}

void CriaPastaDemo(const QString& pasta, int escala)
{
    // The fixed year; the previous year's database is also built, with its own seed.
    const int ano = 2013;
    const QString destino = QDir(pasta).absolutePath();
    if (!QDir().mkpath(destino))
        falha(QStringLiteral("Não foi possível criar a pasta ") + destino);
    // Built beside the final items (same file system), removed in every case.
    QTemporaryDir temp(destino + QStringLiteral("/.vivez-demo-XXXXXX"));
    if (!temp.isValid())
        falha(QStringLiteral("Não foi possível criar uma pasta temporária em ") + destino);
    const QDir t(temp.path());
    const QString arqAno = QStringLiteral("ARQ%1").arg(ano);
    const QString arqAnt = QStringLiteral("ARQ%1").arg(ano - 1);
    for (const QString& sub : {arqAno, arqAnt, QStringLiteral("TABDEF")})
        if (!t.mkpath(sub))
            falha(QStringLiteral("Não foi possível criar ") + t.filePath(sub));

    // Positions matter: items 2, 3 and 4 are taken by index below, and registered lists are
    // appended after them.
    QStringList itens = {
        arqAno + QStringLiteral("/VURN%1.FDB").arg(ano),
        arqAnt + QStringLiteral("/VURN%1.FDB").arg(ano - 1),
        QStringLiteral("TABDEF/TCE_PCASP.FDB"),
        QStringLiteral("TABDEF/VIVEZ_ELEMENTODESP_2012.XML"),
        QStringLiteral("VURN.INI"),
    };
    // Each year's database is created, filled with data of its own year, then passed to
    // DefineGravacaoSincrona with true.
    for (int a : {ano, ano - 1}) {
        const QString banco = t.filePath(QStringLiteral("ARQ%1/VURN%1.FDB").arg(a));
        CriaBancoContabil(banco, false);
        PreencheBancoContabil(banco, a, escala);
        DefineGravacaoSincrona(banco, true);
    }
    CriaBancoPCASP(t.filePath(itens[2]), true);
    escreveElementos(t.filePath(itens[3]));
    // Every registered list is written into TABDEF and joins the items to move.
    for (const ListaRegistrada& l : listasTribunal()) {
        const QString item = QStringLiteral("TABDEF/") + l.arquivo;
        try {
            l.escreve(t.filePath(item));
        } catch (const std::exception&) {
            falha(QStringLiteral("Não foi possível gravar ") + t.filePath(item));
        }
        itens.append(item);
    }

    // VURN.INI of a local installation: the data folder is the program folder.
    ArquivoIni ini(t.filePath(itens[4]));
    // With a trailing slash, the same value goes into both the data path and the server folder.
    const QString base = destino + QLatin1Char('/');
    if (!ini.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Ano"), QString::number(ano)) ||
        !ini.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Servidor"), QString()) ||
        !ini.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Caminho_Base_Dados"), base) ||
        !ini.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Diretorio_Servidor"), base) ||
        !ini.escreveTexto(QStringLiteral("VURN"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")))
        falha(ini.erro());

    // Each item replaces its earlier version in one rename.
    for (const QString& item : itens) {
        // Items move one at a time; if one fails, those before it are already in place.
        const QString final = destino + QLatin1Char('/') + item;
        if (!QDir().mkpath(QFileInfo(final).path()))
            falha(QStringLiteral("Não foi possível criar ") + QFileInfo(final).path());
        // std::rename takes encoded file names, so non-ASCII paths reach the file system as Qt
        // encodes them.
        if (std::rename(QFile::encodeName(t.filePath(item)).constData(), QFile::encodeName(final).constData()) != 0)
            falha(QStringLiteral("Não foi possível mover ") + item + QStringLiteral(" para ") + final);
    }
}

}  // namespace vivez::demo
